#pragma once

#include "engine/Job.h"
#include "model/OutputType.h"
#include "model/ShellOptions.h"

#include <QString>
#include <QUrl>

#include <optional>

// The options a dropped file is compressed with, read from the store at the moment a job is
// made: the drop zone's own keys when its settings are "custom", otherwise (the "same" choice,
// "Last used settings") the main window's keys.
struct DropZoneOptions {
    ImageQuality imageQuality;
    ImageFormat imageFormat;
    ImageDimension imageDimension;
    VideoQuality videoQuality;
    VideoFormat videoFormat;
    VideoDimension videoDimension;
    bool removeAudio;
    VideoQuality gifQuality;
    GifDimension gifDimension;
    // A video converted to GIF (the video format resolved to GIF) uses these.
    VideoQuality videoGifQuality;
    GifDimension videoGifDimension;
    OutputFolder outputFolder;
    QString customOutputFolder;
    bool removeInputFile;
    QString outputFileNameFormat;

    static DropZoneOptions read();

    // What a dropped file becomes; nothing for a file of no supported kind.
    std::optional<OutputType> outputTypeFor(const QUrl& url) const;
    // The job for a dropped file, named and placed as every job is; nothing when unsupported.
    JobPtr jobFor(const QUrl& url) const;
};
