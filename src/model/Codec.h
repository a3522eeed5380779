#pragma once

#include "model/EnumTable.h"

// The encoder for non-WebM video results; the raw value is ffmpeg's encoder name.
enum class Codec { libx264, libx265 };

template <> struct EnumTable<Codec> {
    static constexpr std::array<EnumCase<Codec>, 2> cases{{
        {Codec::libx264, u"libx264", OVALITH_LABEL("EnumLabel", "H.264 (Recommended)")},
        {Codec::libx265, u"libx265", u"H.265/HEVC"},
    }};
};
