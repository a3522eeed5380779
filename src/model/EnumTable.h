#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>
#include <optional>

// Each option enumeration declares its cases once, in picker order, with the string it is
// stored under and the text a picker shows. Everything else (raw values, parsing, labels,
// the list of cases) is derived from that one table.
// A picker text in an enumeration's table: a char16_t literal that lupdate reads as
// QT_TRANSLATE_NOOP (src/i18n passes the alias), translated when label() shows it.
#define OVALITH_LABEL(context, text) u"" text

template <typename E> struct EnumCase {
    E value;
    const char16_t* raw;
    const char16_t* label;
};

template <typename E> struct EnumTable; // specialised next to each enumeration

template <typename E> constexpr auto allCases() {
    constexpr auto& cases = EnumTable<E>::cases;
    std::array<E, cases.size()> values{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        values[i] = cases[i].value;
    return values;
}

template <typename E> QString rawValue(E value) {
    for (const auto& c : EnumTable<E>::cases)
        if (c.value == value)
            return QString::fromUtf16(c.raw);
    return {};
}

// The text a picker shows, in the user's language.
template <typename E> QString label(E value) {
    for (const auto& c : EnumTable<E>::cases)
        if (c.value == value)
            return QCoreApplication::translate("EnumLabel",
                                               QString::fromUtf16(c.label).toUtf8().constData());
    return {};
}

// The English picker text, which the command line accepts as a value in every language.
template <typename E> QString englishLabel(E value) {
    for (const auto& c : EnumTable<E>::cases)
        if (c.value == value)
            return QString::fromUtf16(c.label);
    return {};
}

// Exact, case-sensitive: a stored string is either one of the raw values or nothing.
template <typename E> std::optional<E> parseRaw(const QString& raw) {
    for (const auto& c : EnumTable<E>::cases)
        if (raw == QStringView(c.raw))
            return c.value;
    return std::nullopt;
}
