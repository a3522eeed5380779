#pragma once

#include "model/EnumTable.h"

// Image and GIF results share the same size choices, but they are stored under different keys
// and must not be mixed up, so they are two types with one table.
enum class ImageDimension { same, threeQuarters, half, oneQuarter };
enum class GifDimension { same, threeQuarters, half, oneQuarter };

template <typename D> struct DimensionTable {
    static constexpr std::array<EnumCase<D>, 4> cases{{
        {D::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {D::threeQuarters, u"threeQuarters", u"75%"},
        {D::half, u"half", u"50%"},
        {D::oneQuarter, u"oneQuarter", u"25%"},
    }};
};
template <> struct EnumTable<ImageDimension> : DimensionTable<ImageDimension> {};
template <> struct EnumTable<GifDimension> : DimensionTable<GifDimension> {};

template <typename D> constexpr double sizeFactor(D dimension) {
    switch (dimension) {
    case D::same:
        return 1.0;
    case D::threeQuarters:
        return 0.75;
    case D::half:
        return 0.5;
    case D::oneQuarter:
        return 0.25;
    }
    return 1.0;
}
