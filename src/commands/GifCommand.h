#pragma once

#include "commands/CommandTarget.h"
#include "model/Dimension.h"
#include "model/VideoQuality.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The gifski command line for gif jobs (a video made into a GIF, or a GIF made smaller), built
// from the job, facts read from the input and the run's GIF encoder.
namespace GifCommand {

BuiltCommand build(const CommandTarget& target, const ToolPaths& tools);

// The pieces of the build, with every input explicit.

// The value passed after "--quality".
QString qualityValue(const VideoQuality& quality);

// Video to GIF. `videoWidth` and `videoFrameRate` are the first video track's, when they can
// be read.
QStringList videoToGifArguments(const VideoQuality& quality, int fpsValue, GifDimension dimension,
                                std::optional<int> videoWidth, std::optional<double> videoFrameRate,
                                const QString& outputPath, const QString& inputPath);

// GIF compression. `pixelWidth` is the GIF's own width and `frameRate` the rate a media probe
// reports for it, when they can be read.
QStringList gifCompressArguments(const VideoQuality& quality, GifDimension dimension,
                                 std::optional<int> pixelWidth, std::optional<double> frameRate,
                                 const QString& outputPath, const QString& inputPath);

// "gifski setting is incorrect" when the configured tool does not look like gifski.
std::optional<QString> toolPathProblem(const QString& toolPath);

} // namespace GifCommand
