#pragma once

#include "model/OutputType.h"

#include <optional>

// What a background entry point (a URL command, a watched folder, the drop zone) asks for a
// video file. These carry no GIF options of their own, so when the chosen format is GIF the
// video is converted to an animated GIF with the same quality, the GIF size given (else the
// full size) and the frame rate given (else `defaultGifFps`). Writing a .gif through the video
// encoder instead can never succeed.
struct VideoOutputChoice {
    static constexpr int defaultGifFps = 30;

    VideoQuality quality = VideoQuality::Kind::high;
    VideoDimension dimension = VideoDimension::same;
    VideoFormat format = VideoFormat::same;
    bool removeAudio = false;
    GifDimension gifDimension = GifDimension::same;
    std::optional<int> gifFps;

    // A video encode with sound kept unless removed, no transparency and no trim; or the GIF
    // conversion.
    OutputType outputType() const;
};
