#pragma once

#include <QString>

#include <array>
#include <optional>

// Each option enumeration declares its cases once, in picker order, with the string it is
// stored under and the text a picker shows. Everything else (raw values, parsing, labels,
// the list of cases) is derived from that one table.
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

template <typename E> QString label(E value) {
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
