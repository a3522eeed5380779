#pragma once

#include <QString>

#include <optional>

// Facts about a media file, read in process with libavformat. Anything that cannot be read
// is left empty; callers fall back as their rules say.
struct MediaInfo {
    std::optional<int> width;  // first video track, as stored (before any rotation)
    std::optional<int> height;
    std::optional<double> frameRate; // nominal frames per second of that track
    std::optional<double> duration;  // seconds
    int audioTrackCount = 0;
    bool hasAlpha = false; // the video track's pixel format carries an alpha channel
    bool hasVideo() const { return width.has_value(); }
};

namespace MediaProbe {
MediaInfo probe(const QString& path);
}
