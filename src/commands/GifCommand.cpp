#include "commands/GifCommand.h"

#include "codecs/MediaProbe.h"

#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace GifCommand {

namespace {

// Frame rate used for a GIF whose own rate cannot be read.
constexpr int defaultGifCompressionFps = 20;

// A rate is passed as a whole number of frames per second, truncated. A source slower than one
// frame a second would truncate to 0, which no encoder accepts: one frame a second keeps every
// picture of such a source (frames that do not change cost almost nothing in a GIF).
int wholeFrameRate(double rate) {
    return std::max(1, static_cast<int>(std::trunc(rate)));
}

void appendWidth(QStringList& arguments, std::optional<int> width, GifDimension dimension) {
    if (!width)
        return;
    // A picture a pixel or two wide at a quarter of its size is still one pixel wide.
    arguments << u"--width"_s
              << QString::number(std::max(1, static_cast<int>(*width * sizeFactor(dimension))));
}

void appendTail(QStringList& arguments, int fps, const VideoQuality& quality,
                const QString& outputPath, const QString& inputPath) {
    arguments << u"--fps"_s << QString::number(fps) << u"--quality"_s << qualityValue(quality)
              << u"-o"_s << outputPath << inputPath;
}

bool isUsableRate(std::optional<double> rate) {
    return rate && std::isfinite(*rate) && *rate > 0;
}

} // namespace

QString qualityValue(const VideoQuality& quality) {
    using K = VideoQuality::Kind;
    switch (quality.kind()) {
    case K::highest:
        return u"90"_s;
    case K::high:
        return u"80"_s;
    case K::good:
        return u"70"_s;
    case K::medium:
        return u"60"_s;
    case K::acceptable:
        return u"50"_s;
    case K::ultraHD:
    case K::fullHD:
    case K::custom:
        return u"90"_s;
    }
    return u"90"_s;
}

QStringList videoToGifArguments(const VideoQuality& quality, int fpsValue, GifDimension dimension,
                                std::optional<int> videoWidth, std::optional<double> videoFrameRate,
                                const QString& outputPath, const QString& inputPath) {
    QStringList arguments;
    appendWidth(arguments, videoWidth, dimension);
    // The video's own rate caps the chosen one: repeating frames would only make the GIF larger.
    const int fps = isUsableRate(videoFrameRate)
                        ? std::min(fpsValue, wholeFrameRate(*videoFrameRate))
                        : fpsValue;
    appendTail(arguments, fps, quality, outputPath, inputPath);
    return arguments;
}

QStringList gifCompressArguments(const VideoQuality& quality, GifDimension dimension,
                                 std::optional<int> pixelWidth, std::optional<double> frameRate,
                                 const QString& outputPath, const QString& inputPath) {
    QStringList arguments;
    appendWidth(arguments, pixelWidth, dimension);
    const int fps = isUsableRate(frameRate) ? wholeFrameRate(*frameRate) : defaultGifCompressionFps;
    appendTail(arguments, fps, quality, outputPath, inputPath);
    return arguments;
}

std::optional<QString> toolPathProblem(const QString& toolPath) {
    if (toolPath.toLower().endsWith(u"gifski"_s))
        return std::nullopt;
    return QCoreApplication::translate("GifCommand", "gifski setting is incorrect");
}

BuiltCommand build(const CommandTarget& target, const ToolPaths& tools) {
    const OutputType& type = target.type;
    const QString& inputPath = target.input;
    const QString& outputPath = target.output;
    const MediaInfo facts = target.inputFacts();

    BuiltCommand command;
    if (const auto* gif = std::get_if<GifOutput>(&type)) {
        command.arguments =
            videoToGifArguments(gif->gifQuality, gif->fpsValue, gif->dimension, facts.width,
                                facts.frameRate, outputPath, inputPath);
    } else if (const auto* compress = std::get_if<GifCompressOutput>(&type)) {
        std::optional<int> pixelWidth;
        if (const QSize size = QImageReader(inputPath).size(); size.isValid() && size.width() > 0)
            pixelWidth = size.width();
        command.arguments =
            gifCompressArguments(compress->gifQuality, compress->dimension, pixelWidth,
                                 facts.frameRate, outputPath, inputPath);
    }
    command.program = tools.gifski;
    command.message = toolPathProblem(command.program);
    return command;
}

} // namespace GifCommand
