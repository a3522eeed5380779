/*
 * Lists the image quality steps with stored and shown texts; a stored string outside the table
 * parses to nothing.
 */
#pragma once

#include "model/EnumTable.h"

enum class ImageQuality { highest, high, good, medium };

template <> struct EnumTable<ImageQuality> {
    static constexpr std::array<EnumCase<ImageQuality>, 4> cases{{
        {ImageQuality::highest, u"highest", u"Highest"},
        {ImageQuality::high, u"high", u"High"},
        {ImageQuality::good, u"good", u"Good"},
        {ImageQuality::medium, u"medium", u"Medium"},
    }};
};
