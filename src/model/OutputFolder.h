#pragma once

#include "model/EnumTable.h"

// Where results go: next to the input, or into a folder the user picked.
enum class OutputFolder { same, custom };

template <> struct EnumTable<OutputFolder> {
    static constexpr std::array<EnumCase<OutputFolder>, 2> cases{{
        {OutputFolder::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {OutputFolder::custom, u"custom", OVALITH_LABEL("EnumLabel", "Custom")},
    }};
};
