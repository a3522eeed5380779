/*
 * Tests the format first, because GIF needs a different output type; the GIF fields matter only
 * then.
 */
#include "automation/VideoOutputChoice.h"

OutputType VideoOutputChoice::outputType() const {
    if (format == VideoFormat::gif)
        return GifOutput{quality, gifFps.value_or(defaultGifFps), gifDimension};
    return VideoOutput{quality,     dimension, format,       true,
                       removeAudio, false,     std::nullopt, std::nullopt};
}
