#pragma once

#include "model/EnumTable.h"

// The container of a video result; for mp4, webm and gif the raw value is the extension.
enum class VideoFormat { same, mp4, webm, gif };

template <> struct EnumTable<VideoFormat> {
    static constexpr std::array<EnumCase<VideoFormat>, 4> cases{{
        {VideoFormat::same, u"same", OVALITH_LABEL("EnumLabel", "Same as input")},
        {VideoFormat::mp4, u"mp4", u"MP4"},
        {VideoFormat::webm, u"webm", OVALITH_LABEL("EnumLabel", "WebM")},
        {VideoFormat::gif, u"gif", OVALITH_LABEL("EnumLabel", "GIF")},
    }};
};
