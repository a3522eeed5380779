/*
 * Declares the still-image quality choices; row order is the order allCases() returns them in, and
 * the array size has to grow with the rows.
 */
#pragma once

#include "model/EnumTable.h"

enum class ImageQuality { highest, high, good, medium };

template <> struct EnumTable<ImageQuality> {
    static constexpr std::array<EnumCase<ImageQuality>, 4> cases{{
        {ImageQuality::highest, u"highest", OVALITH_LABEL("EnumLabel", "Highest")},
        {ImageQuality::high, u"high", OVALITH_LABEL("EnumLabel", "High")},
        {ImageQuality::good, u"good", OVALITH_LABEL("EnumLabel", "Good")},
        {ImageQuality::medium, u"medium", OVALITH_LABEL("EnumLabel", "Medium")},
    }};
};
