#pragma once

#include "commands/CommandTarget.h"
#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QImageIOHandler>

#include <optional>

// The tool command line for image jobs, built from the job and the run's tools.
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

// A path as a tool's argument: always absolute or starting with "./", so a name that begins
// with "-" is never read as an option.
QString plainPath(const QString& path);

QStringList pngquantArguments(const QString& input, const QString& output, ImageQuality quality);

// The filters that turn stored pixels upright, in ffmpeg's words ("transpose=clock", ...);
// empty when they already are.
QString uprightFilter(QImageIOHandler::Transformations orientation);

// `demuxer` is the reader for the input's content (LiteralMediaFile::stillImageReaderName);
// the image sequence reader, and an unknown one, are told to read just that one file. The
// output is written as exactly the one file named.
QStringList ffmpegArguments(const QString& input, const QString& output, Tool tool,
                            ImageQuality quality, std::optional<int> width,
                            const QString& demuxer = {}, const QString& upright = {});

// The message for a tool location that does not name the tool; nothing when it does.
std::optional<QString> toolPathProblem(Tool tool, const QString& location);

// What the user is told for the exit statuses pngquant documents.
QHash<int, QString> pngquantExitMessages();

BuiltCommand build(const CommandTarget& target, const ToolPaths& tools);

} // namespace ImageCommand
