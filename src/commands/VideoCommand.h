#pragma once

#include "codecs/MediaProbe.h"
#include "commands/CommandTarget.h"
#include "model/Codec.h"
#include "model/TargetVideoFPS.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <optional>

// The ffmpeg command line for video jobs. `build(target, settings)` probes the input once; the
// other functions take everything explicitly so each argument list can be checked on its own.
namespace VideoCommand {

// The run's settings a build depends on.
struct Settings {
    QString ffmpegPath;
    bool hardwareAcceleration = false;
    Codec codec = Codec::libx264;
    TargetVideoFPS targetFPS = TargetVideoFPS::same;

    static Settings of(const RunSettings& run);
};

BuiltCommand build(const CommandTarget& target, const RunSettings& run);

// The whole command for an input with the given facts (a default MediaInfo stands for a file
// that could not be read).
BuiltCommand build(const QString& inputPath, const QString& outputPath, const VideoOutput& options,
                   const MediaInfo& input, const Settings& settings);

QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoOutput& options, const MediaInfo& input, const Settings& settings);

// The length the short side of a w x h video (as shown) is brought down to, or nothing when it
// keeps its size: "HD" means 1280 x 720 held either way. For `ultraHD` only videos whose short
// side exceeds 2160 pixels are scaled: the filter sets the short side, so a video that is
// merely longer than 3840 would come out no smaller.
std::optional<int> scaledShortSide(VideoDimension dimension, int width, int height);
// The scale filter text for a target short side: the other side even and derived from the
// aspect ratio.
QString scaleFilter(int shortSide, bool portrait);
// Crops one line or column off an odd-sized picture, which H.264 and HEVC in 4:2:0 refuse.
QString evenSizeFilter();
// The form a path takes on ffmpeg's command line, so it is only ever that one file.
QString literalPath(const QString& path);
// What a WebM result cannot carry of the input (more video tracks, a cover image, subtitles),
// in the words of the job's notes; nothing for other results.
QStringList webmLosses(const QString& inputPath, const VideoOutput& options,
                       const MediaInfo& input);
// Whether the result is a WebM file: chosen, or kept from a WebM input.
bool writesWebM(const QString& inputPath, VideoFormat format);
// Seconds in the shortest form that reads back as the same number, never without a
// fractional part and never in exponent notation: 12.0, 3.5, 0.04.
QString timeText(double seconds);
// The message for a tool location that does not look like ffmpeg, nothing when it does.
std::optional<QString> pathProblem(const QString& ffmpegPath);
// The diagnostic line written for each build (see Diagnostics).
QString diagnosticLine(const QStringList& arguments);

} // namespace VideoCommand
