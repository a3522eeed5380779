#pragma once

#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/MediaTime.h"
#include "model/TargetSize.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"
#include "model/VideoQuality.h"

#include <optional>
#include <variant>

// What a job produces, with the options of that kind of result.
struct VideoOutput {
    VideoQuality videoQuality;
    VideoDimension videoDimension = VideoDimension::same;
    VideoFormat videoFormat = VideoFormat::same;
    bool hasAudio = false;
    bool removeAudio = false;
    bool preserveTransparency = false;
    std::optional<MediaTime> startTime;
    std::optional<MediaTime> endTime;
    TargetSize targetSize = {}; // off, or the size the result must fit in
    friend bool operator==(const VideoOutput&, const VideoOutput&) = default;
};

struct ImageOutput {
    ImageQuality imageQuality = ImageQuality::highest;
    ImageFormat imageFormat = ImageFormat::same;
    ImageDimension imageDimension = ImageDimension::same;
    TargetSize targetSize = {}; // off, or the size the result must fit in
    friend bool operator==(const ImageOutput&, const ImageOutput&) = default;
};

// A video turned into an animated GIF.
struct GifOutput {
    VideoQuality gifQuality;
    int fpsValue = 30;
    GifDimension dimension = GifDimension::same;
    TargetSize targetSize = {}; // off, or the size the result must fit in
    friend bool operator==(const GifOutput&, const GifOutput&) = default;
};

// An animated GIF made smaller.
struct GifCompressOutput {
    VideoQuality gifQuality;
    GifDimension dimension = GifDimension::same;
    TargetSize targetSize = {}; // off, or the size the result must fit in
    friend bool operator==(const GifCompressOutput&, const GifCompressOutput&) = default;
};

using OutputType = std::variant<VideoOutput, ImageOutput, GifOutput, GifCompressOutput>;

// The order must match the alternatives of OutputType, since kindOf casts the variant's index: a
// GifOutput sits at index 2 and gives gif. A new kind goes at the same position in both.
enum class OutputKind { video, image, gif, gifCompress };

inline OutputKind kindOf(const OutputType& type) {
    return static_cast<OutputKind>(type.index());
}

inline TargetSize targetSizeOf(const OutputType& type) {
    return std::visit([](const auto& options) { return options.targetSize; }, type);
}
