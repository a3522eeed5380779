/*
 * Lists the formats for image results; Job::outputExtension() turns "same" into a real extension
 * from the input's name.
 */
#pragma once

#include "model/EnumTable.h"

enum class ImageFormat { same, jpg, png, webp };

template <> struct EnumTable<ImageFormat> {
    static constexpr std::array<EnumCase<ImageFormat>, 4> cases{{
        {ImageFormat::same, u"same", u"Same as input"},
        {ImageFormat::jpg, u"jpg", u"JPG"},
        {ImageFormat::png, u"png", u"PNG"},
        {ImageFormat::webp, u"webp", u"WebP"},
    }};
};
