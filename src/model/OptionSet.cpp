/*
 * Turns the stored options into the output description of one input: its kind picks the variant
 * alternative, and the input's URL matters only for finding a video's trim points.
 */
#include "model/OptionSet.h"

OutputType OptionSet::outputTypeFor(FileType::Kind kind, const QUrl& input) const {
    switch (kind) {
    case FileType::Kind::image:
        return ImageOutput{imageQuality, imageFormat, imageDimension, targetSize};
    case FileType::Kind::gif:
        return GifCompressOutput{gifCompressionQuality, gifCompressionDimension, targetSize};
    case FileType::Kind::video:
    case FileType::Kind::notSupported:
        break;
    }
    if (videoFormat == VideoFormat::gif)
        return GifOutput{gifConversionQuality, fps, gifConversionDimension, targetSize};
    // Values are matched to VideoOutput's members by position; swapping two of the neighbouring
    // bools would still compile.
    VideoOutput video{videoQuality, videoDimension,       videoFormat,  hasAudio,
                      removeAudio,  preserveTransparency, std::nullopt, std::nullopt,
                      targetSize};
    if (auto it = startTimes.constFind(input); it != startTimes.cend())
        video.startTime = *it;
    if (auto it = endTimes.constFind(input); it != endTimes.cend())
        video.endTime = *it;
    return video;
}
