#pragma once

#include "model/EnumTable.h"
#include "settings/Preference.h"

#include <QStringList>

// A pop-up menu over an enumeration: its labels in picker order, and the index of a stored
// value, for the screens' menus.
namespace ChoiceList {
template <typename E> QStringList labels() {
    QStringList result;
    for (const auto& c : EnumTable<E>::cases)
        result.append(QString::fromUtf16(c.label));
    return result;
}
template <typename E> int indexOf(E value) {
    int i = 0;
    for (const auto& c : EnumTable<E>::cases) {
        if (c.value == value)
            return i;
        ++i;
    }
    return 0;
}
// The case at `index`, or nothing for an index outside the menu.
template <typename E> std::optional<E> at(int index) {
    const auto& cases = EnumTable<E>::cases;
    if (index < 0 || index >= int(cases.size()))
        return std::nullopt;
    return cases[std::size_t(index)].value;
}
} // namespace ChoiceList
