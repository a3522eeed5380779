#pragma once

#include <QString>

#include <optional>
#include <vector>

// One stream of a media file, as far as deciding what an output container can carry goes.
struct MediaStream {
    enum class Kind { video, audio, subtitle, data, attachment };
    Kind kind = Kind::data;
    QString codec;                // libavcodec's name, e.g. "h264", "pcm_s16le", "subrip"
    bool attachedPicture = false; // a cover image stored as a video stream
    bool textSubtitle = false;    // subtitles made of text, which any text format can hold
};

// Facts about a media file, read in process with libavformat. Anything that cannot be read
// is left empty; callers fall back as their rules say.
struct MediaInfo {
    bool readable = false;    // the container opened and its streams could be listed
    std::optional<int> width; // first video track, as stored (before any rotation)
    std::optional<int> height;
    std::optional<double> frameRate; // nominal frames per second of that track
    std::optional<double> duration;  // seconds
    int audioTrackCount = 0;
    bool hasAlpha = false;            // the video track carries an alpha channel
    QString videoCodec;               // decoder name of the first video track, e.g. "h264"
    int rotation = 0;                 // clockwise turn of that track for display: 0, 90, 180 or 270
    std::vector<MediaStream> streams; // every stream, in the file's order
    bool hasVideo() const { return width.has_value(); }
    // The first video track as it is shown: the stored size, turned by the rotation.
    bool isPortrait() const {
        if (!width || !height)
            return false;
        const bool turned = rotation == 90 || rotation == 270;
        return turned ? *width > *height : *height > *width;
    }
};

namespace MediaProbe {
// Safe to call from any thread; every call opens the file afresh.
MediaInfo probe(const QString& path);
// Starts loading the media libraries on a pool thread, for a caller that knows it will read
// media soon and has other set-up to do meanwhile: Qt's image plugins, then, `withFFmpeg`,
// FFmpeg. Probes wait for a binding already under way.
void loadLibrariesInBackground(bool withFFmpeg = true);
} // namespace MediaProbe
