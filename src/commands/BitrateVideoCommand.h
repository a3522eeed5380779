#pragma once

#include "codecs/MediaProbe.h"
#include "commands/VideoCommand.h"
#include "model/OutputType.h"
#include "process/BuiltCommand.h"

#include <optional>

// The ffmpeg commands of a two-pass encode at a set bitrate, for results that must fit a size:
// the first pass only studies the picture (it writes the encoder's log, no result), the second
// writes the result. The first picture track and the first sound track are kept, the sound
// encoded again at its own bitrate (AAC, or Opus in WebM) so that its share of the budget is
// known; a trim cuts the input as it is read.
namespace BitrateVideoCommand {

struct Rates {
    int videoKbps = 0;
    int audioKbps = 0;            // 0 leaves the sound out
    std::optional<int> shortSide; // the picture's short side, nothing keeps it
};

// `logPrefix` names the encoder's log files, in the job's private folder.
QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoOutput& options, const MediaInfo& input,
                      const VideoCommand::Settings& settings, const Rates& rates, int pass,
                      const QString& logPrefix);

BuiltCommand build(const QString& inputPath, const QString& outputPath, const VideoOutput& options,
                   const MediaInfo& input, const VideoCommand::Settings& settings,
                   const Rates& rates, int pass, const QString& logPrefix);

// The frame rate the result will have: the input's, under the run's cap; 30 when unknown.
double resultFrameRate(const MediaInfo& input, const VideoCommand::Settings& settings);

} // namespace BitrateVideoCommand
