#pragma once

#include "model/Dimension.h"
#include "model/FileType.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/MediaTime.h"
#include "model/OutputFolder.h"
#include "model/OutputType.h"
#include "model/TargetSize.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"
#include "model/VideoQuality.h"

#include <QHash>
#include <QString>
#include <QUrl>

// The options jobs are made with, as one value: what each kind of input becomes, where its
// result goes and whether the input goes to the Trash. Each way files arrive makes it in one
// place (the main window's and the drop zone's stored choices, a watched folder's record, a URL
// command's query, the command line), and jobs are made from it alone: nothing reads the store
// once it is made.
struct OptionSet {
    // Still images
    ImageQuality imageQuality = ImageQuality::highest;
    ImageFormat imageFormat = ImageFormat::same;
    ImageDimension imageDimension = ImageDimension::same;

    // Videos; the format `gif` makes them into GIFs with the conversion options below.
    VideoQuality videoQuality = VideoQuality::Kind::high;
    VideoDimension videoDimension = VideoDimension::same;
    VideoFormat videoFormat = VideoFormat::same;
    bool hasAudio = false; // whether the sound is looked for at all
    bool removeAudio = false;
    bool preserveTransparency = false;
    // Trim points of single videos (the main window's trim), by input.
    QHash<QUrl, MediaTime> startTimes;
    QHash<QUrl, MediaTime> endTimes;

    // Videos made into GIFs
    VideoQuality gifConversionQuality = VideoQuality::Kind::high;
    GifDimension gifConversionDimension = GifDimension::same;
    int fps = 30;

    // GIFs made smaller
    VideoQuality gifCompressionQuality = VideoQuality::Kind::high;
    GifDimension gifCompressionDimension = GifDimension::same;

    // Results and inputs
    OutputFolder outputFolder = OutputFolder::same;
    QString customOutputFolder;
    QString outputFileNameFormat;
    bool removeInputFile = false;
    // The size every result must fit in, off by default; the search for the best result that
    // fits replaces the quality choices above when it is set.
    TargetSize targetSize;

    // What a file of this kind becomes. A file of no supported kind is given the video options:
    // its job then fails with a message that says so, which is what the callers that do not
    // filter such files want.
    OutputType outputTypeFor(FileType::Kind kind, const QUrl& input) const;

    friend bool operator==(const OptionSet&, const OptionSet&) = default;
};
