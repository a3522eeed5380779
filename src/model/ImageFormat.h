/*
 * Lists the formats a still image can be written in; a case without a row here would get an empty
 * raw value and label.
 */
#pragma once

#include "model/EnumTable.h"

enum class ImageFormat { same, jpg, png, webp };

template <> struct EnumTable<ImageFormat> {
    static constexpr std::array<EnumCase<ImageFormat>, 4> cases{{
        {ImageFormat::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {ImageFormat::jpg, u"jpg", OVALITH_LABEL("EnumLabel", "JPG")},
        {ImageFormat::png, u"png", OVALITH_LABEL("EnumLabel", "PNG")},
        {ImageFormat::webp, u"webp", OVALITH_LABEL("EnumLabel", "WebP")},
    }};
};
