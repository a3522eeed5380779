/*
 * Turns an image job into a pngquant or ffmpeg command line. build picks the tool from the output
 * format and the input's extension, then translates the job's quality into that tool's own scale.
 * The program path comes from the preferences and is checked by name last; a mismatch travels in
 * the command's message.
 */
#include "engine/ImageCommand.h"

#include "engine/ImageSizing.h"
#include "model/PathNames.h"
#include "model/Preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace ImageCommand {

Tool chooseTool(ImageFormat format, bool inputIsPng) {
    switch (format) {
    case ImageFormat::same:
        return inputIsPng ? Tool::pngquant : Tool::ffmpegQuality;
    case ImageFormat::png:
        // pngquant reads only PNG, so any other input bound for PNG goes through ffmpeg.
        return inputIsPng ? Tool::pngquant : Tool::ffmpegCompressionLevel;
    case ImageFormat::jpg:
    case ImageFormat::webp: // never reaches the tool route; ffmpeg picks the encoder by name
        return Tool::ffmpegQuality;
    }
    return Tool::ffmpegQuality;
}

// Each pair is pngquant's minimum and maximum: it uses the fewest colours that reach the maximum,
// and exits with 99, writing nothing, when the minimum cannot be met.
QString pngquantQuality(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return u"40-90"_s;
    case ImageQuality::high:
        return u"30-75"_s;
    case ImageQuality::good:
        return u"20-60"_s;
    case ImageQuality::medium:
        return u"10-45"_s;
    }
    return u"40-90"_s;
}

// For ffmpeg's JPEG encoder a lower number means better quality, the reverse of pngquant's scale.
QString ffmpegQuality(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return u"2"_s;
    case ImageQuality::high:
        return u"3"_s;
    case ImageQuality::good:
        return u"8"_s;
    case ImageQuality::medium:
        return u"12"_s;
    }
    return u"2"_s;
}

QString ffmpegCompressionLevel(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return u"30"_s;
    case ImageQuality::high:
        return u"50"_s;
    case ImageQuality::good:
        return u"70"_s;
    case ImageQuality::medium:
        return u"80"_s;
    }
    return u"30"_s;
}

// Fractions are cut off, not rounded: a width of 1001 gives 750, 500 or 250.
std::optional<int> scaledWidth(ImageDimension dimension, std::optional<int> pixelWidth) {
    if (!pixelWidth)
        return std::nullopt;
    const double width = *pixelWidth;
    switch (dimension) {
    case ImageDimension::same:
        return std::nullopt;
    case ImageDimension::threeQuarters:
        return int(width * 3 * 0.25);
    case ImageDimension::half:
        return int(width * 0.5);
    case ImageDimension::oneQuarter:
        return int(width * 0.25);
    }
    return std::nullopt;
}

QStringList pngquantArguments(const QString& input, const QString& output, ImageQuality quality) {
    return {input, u"--quality"_s, pngquantQuality(quality), u"--force"_s, u"-o"_s, output};
}

QStringList ffmpegArguments(const QString& input, const QString& output, Tool tool,
                            ImageQuality quality, std::optional<int> width) {
    // Without -y ffmpeg would ask before replacing an existing output, and runProcess gives it no
    // input to answer with.
    QStringList arguments{u"-y"_s, u"-i"_s, input};
    // The -2 lets ffmpeg derive the height from the aspect ratio, as an even number: 1000x667 at
    // half width becomes 500x334.
    if (width)
        arguments << u"-vf"_s << u"scale=%1:-2"_s.arg(*width);
    if (tool == Tool::ffmpegCompressionLevel)
        arguments << u"-compression_level"_s << ffmpegCompressionLevel(quality);
    else
        arguments << u"-q:v"_s << ffmpegQuality(quality);
    arguments << output;
    return arguments;
}

// Compares only the end of the location, ignoring case: "/opt/FFmpeg" passes, an empty setting
// does not. Whether the file exists is not checked.
std::optional<QString> toolPathProblem(Tool tool, const QString& location) {
    const QString lower = location.toLower();
    if (tool == Tool::pngquant)
        return lower.endsWith(u"pngquant") ? std::nullopt
                                           : std::optional(u"pngquant setting is incorrect"_s);
    return lower.endsWith(u"ffmpeg") ? std::nullopt
                                     : std::optional(u"FFmpeg setting is incorrect"_s);
}

// ProcessOutcome::failureMessage prefers these to its general wording, unless the tool crashed,
// was stopped or never started.
QHash<int, QString> pngquantExitMessages() {
    // pngquant writes nothing in these cases and says nothing about why.
    return {
        {98, u"pngquant did not write the image because the result would have been larger"_s},
        {99, u"pngquant could not keep this image at the chosen quality, so no result was "
             "written; choose a lower image quality, or JPG or WebP"_s},
    };
}

BuiltCommand build(const Job& job) {
    // Only for image jobs: std::get throws for any other output type.
    const ImageOutput image = std::get<ImageOutput>(job.outputType());
    const QString input = job.inputFileURL().toLocalFile();
    const QString output = job.outputFileURL().toLocalFile();
    const Tool tool =
        chooseTool(image.imageFormat, PathNames::lowerExtension(job.inputFileURL()) == u"png");

    BuiltCommand command;
    if (tool == Tool::pngquant) {
        command.arguments = pngquantArguments(input, output, image.imageQuality);
        command.program = prefs::runner::pngquantPath.read();
        command.exitMessages = pngquantExitMessages();
    } else {
        // Stays empty when the header yields no size; the image is then converted unscaled.
        std::optional<int> width;
        if (image.imageDimension != ImageDimension::same) {
            if (const auto size = ImageSizing::headerPixelSize(input))
                width = scaledWidth(image.imageDimension, size->width());
        }
        command.arguments = ffmpegArguments(input, output, tool, image.imageQuality, width);
        command.program = prefs::runner::ffmpegPath.read();
    }
    command.message = toolPathProblem(tool, command.program);
    return command;
}

} // namespace ImageCommand
