/*
 * Defines three independent choices, each an enumeration with its table of stored strings and
 * picker labels. The raw strings are what parseRaw() compares, so renaming one makes values stored
 * earlier parse as nothing.
 */
#pragma once

#include "model/EnumTable.h"

// Small stored choices of the application shell and the drop zone.

enum class OnDropBehavior { replace, append };
template <> struct EnumTable<OnDropBehavior> {
    static constexpr std::array<EnumCase<OnDropBehavior>, 2> cases{{
        {OnDropBehavior::replace, u"replace", OVALITH_LABEL("EnumLabel", "Replace")},
        {OnDropBehavior::append, u"append", OVALITH_LABEL("EnumLabel", "Append")},
    }};
};

// The enumerators can be reordered freely as far as storage by raw string goes; the picker follows
// the rows of the table.
enum class NotchStyle { none, compact, expanded };
template <> struct EnumTable<NotchStyle> {
    static constexpr std::array<EnumCase<NotchStyle>, 3> cases{{
        {NotchStyle::none, u"none", OVALITH_LABEL("EnumLabel", "None")},
        {NotchStyle::compact, u"compact", OVALITH_LABEL("EnumLabel", "Compact")},
        {NotchStyle::expanded, u"expanded", OVALITH_LABEL("EnumLabel", "Expanded")},
    }};
};

// The raw string "same" also occurs in other tables, which is harmless because parseRaw() searches
// the table of one type.
enum class DropZoneCompressSettingsType { same, custom };
template <> struct EnumTable<DropZoneCompressSettingsType> {
    static constexpr std::array<EnumCase<DropZoneCompressSettingsType>, 2> cases{{
        {DropZoneCompressSettingsType::same, u"same",
         OVALITH_LABEL("EnumLabel", "Same as main window")},
        {DropZoneCompressSettingsType::custom, u"custom", OVALITH_LABEL("EnumLabel", "Custom")},
    }};
};
