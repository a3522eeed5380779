#pragma once

#include "engine/Job.h"
#include "process/BuiltCommand.h"

#include <QSize>

#include <optional>
#include <variant>

// Videos that keep their transparency in an MPEG-4 file: HEVC with alpha, encoded by ffmpeg's
// libx265 where the configured ffmpeg can do it. Either a command to run, or the reason it
// cannot be done here.
namespace TransparentExport {

std::variant<BuiltCommand, QString> prepare(const Job& job, const QString& ffmpegPath);

// The box the result must fit in for a quality, nothing for full size: "Ultra HD" and
// "Full HD" are the two size choices, every other quality keeps the size.
std::optional<QSize> sizeLimit(const VideoQuality& quality);
// A scale filter that fits the picture into the box in either orientation, keeps the aspect
// ratio and never enlarges.
QString fitFilter(const QSize& box);
QStringList arguments(const QString& inputPath, const QString& outputPath,
                      const VideoQuality& quality);

// Whether `ffmpeg -h encoder=libx265` lists a pixel format with alpha.
bool listsAlphaPixelFormat(const QByteArray& encoderHelp);
enum class Capability {
    notRunnable, // no ffmpeg set up, or it does not start
    noAlpha,     // it runs but cannot encode HEVC with alpha
    alphaHevc,
};
// What the ffmpeg at `ffmpegPath` can do; found out once per path that runs.
Capability capability(const QString& ffmpegPath);
QString unavailableMessage(const QString& ffmpegPath, Capability capability);

} // namespace TransparentExport
