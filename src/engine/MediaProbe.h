#pragma once

#include <QString>

#include <optional>

// Facts about a media file, read in process with libavformat. Anything that cannot be read
// is left empty; callers fall back as their rules say.
struct MediaInfo {
    bool readable = false;    // the container opened and its streams could be listed
    std::optional<int> width; // first video track, as stored (before any rotation)
    std::optional<int> height;
    std::optional<double> frameRate; // nominal frames per second of that track
    std::optional<double> duration;  // seconds
    int audioTrackCount = 0;
    bool hasAlpha = false; // the video track carries an alpha channel
    QString videoCodec;    // decoder name of the first video track, e.g. "h264"
    bool hasVideo() const { return width.has_value(); }
};

namespace MediaProbe {
// Safe to call from any thread; every call opens the file afresh.
MediaInfo probe(const QString& path);
} // namespace MediaProbe
