#pragma once

#include "engine/Job.h"
#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/MediaTime.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"
#include "model/VideoQuality.h"

#include <QHash>
#include <QUrl>

// The choices the main window hands to the job factory, one value per option.
struct JobOptions {
    bool removeInputFile = false;
    ImageQuality imageQuality = ImageQuality::highest;
    ImageFormat imageFormat = ImageFormat::same;
    ImageDimension imageDimension = ImageDimension::same;
    VideoQuality videoQuality = VideoQuality::Kind::high;
    VideoDimension videoDimension = VideoDimension::same;
    VideoQuality gifConversionQuality = VideoQuality::Kind::high;
    GifDimension gifConversionDimension = GifDimension::same;
    VideoQuality gifCompressionQuality = VideoQuality::Kind::high;
    GifDimension gifCompressionDimension = GifDimension::same;
    VideoFormat videoFormat = VideoFormat::same;
    bool hasAudio = false;
    bool removeAudio = false;
    int fps = 30;
    bool preserveTransparency = false;
    QHash<QUrl, MediaTime> startTimes;
    QHash<QUrl, MediaTime> endTimes;
    JobSetUp setUp = JobSetUp::full; // `namesOnly` for a preview that must not touch the disk

    // The main window's stored choices, as `ovalith compress` uses them.
    static JobOptions fromMainWindowPreferences();
};
