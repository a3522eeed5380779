/*
 * Declares three enums and, for each, an EnumTable specialization that lists every value with a
 * short key and a label.
 */
#pragma once

#include "model/EnumTable.h"

// Small stored choices of the application shell and the drop zone.

enum class OnDropBehavior { replace, append };
// A new value needs its own row and a larger array size; more rows than the size does not compile.
template <> struct EnumTable<OnDropBehavior> {
    static constexpr std::array<EnumCase<OnDropBehavior>, 2> cases{{
        {OnDropBehavior::replace, u"replace", u"Replace"},
        {OnDropBehavior::append, u"append", u"Append"},
    }};
};

enum class NotchStyle { none, compact, expanded };
template <> struct EnumTable<NotchStyle> {
    static constexpr std::array<EnumCase<NotchStyle>, 3> cases{{
        {NotchStyle::none, u"none", u"None"},
        {NotchStyle::compact, u"compact", u"Compact"},
        {NotchStyle::expanded, u"expanded", u"Expanded"},
    }};
};

enum class DropZoneCompressSettingsType { same, custom };
// Keys repeat the enumerator's spelling, while labels are worded for the setting they describe.
template <> struct EnumTable<DropZoneCompressSettingsType> {
    static constexpr std::array<EnumCase<DropZoneCompressSettingsType>, 2> cases{{
        {DropZoneCompressSettingsType::same, u"same", u"Same as main window"},
        {DropZoneCompressSettingsType::custom, u"custom", u"Custom"},
    }};
};
