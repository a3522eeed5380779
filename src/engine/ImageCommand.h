#pragma once

#include "engine/BuiltCommand.h"
#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/Job.h"

#include <optional>

// The tool command line for image jobs, built from the job and the current preferences.
// The pieces are public and take explicit inputs so each rule can be checked on its own.
namespace ImageCommand {

// Which tool, and which of ffmpeg's quality options, an image job on the tool route uses.
enum class Tool { pngquant, ffmpegQuality, ffmpegCompressionLevel };

Tool chooseTool(ImageFormat format, bool inputIsPng);

QString pngquantQuality(ImageQuality quality);
QString ffmpegQuality(ImageQuality quality);
QString ffmpegCompressionLevel(ImageQuality quality);

// The width ffmpeg scales to; nothing for `same` or when the input's width is unknown.
std::optional<int> scaledWidth(ImageDimension dimension, std::optional<int> pixelWidth);

QStringList pngquantArguments(const QString& input, const QString& output, ImageQuality quality);
QStringList ffmpegArguments(const QString& input, const QString& output, Tool tool,
                            ImageQuality quality, std::optional<int> width);

// The message for a tool location that does not name the tool; nothing when it does.
std::optional<QString> toolPathProblem(Tool tool, const QString& location);

// What the user is told for the exit statuses pngquant documents.
QHash<int, QString> pngquantExitMessages();

BuiltCommand build(const Job& job);

} // namespace ImageCommand
