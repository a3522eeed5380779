/*
 * Offers the height limits for video encodes and maps each to a number of pixels, 1080 for fullHD
 * for example.
 */
#pragma once

#include "model/EnumTable.h"

#include <optional>

// The largest output height of a video encode.
enum class VideoDimension { same, ultraHD, fullHD, HD };

template <> struct EnumTable<VideoDimension> {
    static constexpr std::array<EnumCase<VideoDimension>, 4> cases{{
        {VideoDimension::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {VideoDimension::ultraHD, u"ultraHD", OVALITH_LABEL("EnumLabel", "4K (2160p)")},
        {VideoDimension::fullHD, u"fullHD", OVALITH_LABEL("EnumLabel", "Full HD (1080p)")},
        {VideoDimension::HD, u"HD", OVALITH_LABEL("EnumLabel", "HD (720p)")},
    }};
};

// Nothing means that no height limit was chosen, so callers must test the result before using it
// as a number.
constexpr std::optional<int> targetHeight(VideoDimension dimension) {
    switch (dimension) {
    case VideoDimension::same:
        return std::nullopt;
    case VideoDimension::ultraHD:
        return 2160;
    case VideoDimension::fullHD:
        return 1080;
    case VideoDimension::HD:
        return 720;
    }
    // Reached only by a value outside the enumeration, which is treated like `same`.
    return std::nullopt;
}
