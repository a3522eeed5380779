/*
 * Works out the output size and converts decoded pictures to it with libswscale. The scaling
 * context is kept from one picture to the next and freed with the scaler.
 */
#include "FrameScaler.h"

#include "EncodeError.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace gifenc {

OutputSize outputSizeFor(int sourceWidth, int sourceHeight, int requestedWidth) {
    if (requestedWidth <= 0 || requestedWidth >= sourceWidth)
        return {sourceWidth, sourceHeight};
    // 1920x1080 at width 500 gives 281.25, so 281 rows. The lower bound of 1 keeps a very flat
    // picture, such as 1000x1 at width 100, from rounding to no rows.
    const double height = static_cast<double>(sourceHeight) * requestedWidth / sourceWidth;
    return {requestedWidth, std::max(1, static_cast<int>(std::lround(height)))};
}

FrameScaler::~FrameScaler() {
    sws_freeContext(m_context);
}

std::vector<uint8_t> FrameScaler::toRgba(const AVFrame& picture) {
    // Full chroma interpolation and accurate rounding: colour errors here would be multiplied
    // by the palette reduction that follows.
    const int flags = SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
    // The context is reused while the picture's size and format stay the same and replaced when
    // they change, so the source may switch either midway.
    m_context = sws_getCachedContext(
        m_context, picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
        m_size.width, m_size.height, AV_PIX_FMT_RGBA, flags, nullptr, nullptr, nullptr);
    if (!m_context)
        throw EncodeError("cannot convert the video's pictures to RGB");

    std::vector<uint8_t> rgba(static_cast<size_t>(m_size.width) * m_size.height * 4);
    // RGBA is a packed format, so only the first plane is used.
    uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {m_size.width * 4, 0, 0, 0};
    if (sws_scale(m_context, picture.data, picture.linesize, 0, picture.height, planes, strides) <=
        0)
        throw EncodeError("cannot convert the video's pictures to RGB");
    return rgba;
}

} // namespace gifenc
