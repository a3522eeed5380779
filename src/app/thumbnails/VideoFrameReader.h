#pragma once

#include "app/thumbnails/PictureResult.h"

#include <QSize>
#include <QString>

#include <optional>

// One picture of a video, decoded in process with libavformat and libavcodec and scaled with
// libswscale: upright (the track's rotation applied), with square pixels, fitted to a box.
namespace VideoFrameReader {

// The frame shown at `seconds` from the start, or the last frame when the video is shorter.
PictureResult frameAt(const QString& path, double seconds, const QSize& box);

// The frame a grid cell shows: a tenth of the way in, at most three seconds, so fade-ins do
// not make every cell black.
PictureResult thumbnail(const QString& path, const QSize& box);

} // namespace VideoFrameReader
