/*
 * Builds the pngquant or ffmpeg command for an image job. `build` lets `toolFor` pick the tool
 * from the wanted format and the two file names, then follows one of two routes. ffmpeg turns,
 * scales and encodes in a single run, so its route only gathers a width, a reader name and a
 * filter. pngquant can only reduce colours, so a picture that must be turned or resized is first
 * written to a temporary PNG, whose folder travels with the command.
 */
#include "commands/ImageCommand.h"

#include "codecs/ImageSizing.h"
#include "commands/VideoCommand.h"
#include "media/LiteralMediaFile.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace ImageCommand {

// pngquant reads nothing but PNG, so it is chosen only for PNG input; any other input bound for
// PNG goes to ffmpeg's PNG encoder.
Tool chooseTool(ImageFormat format, bool inputIsPng) {
    switch (format) {
    case ImageFormat::same:
        return inputIsPng ? Tool::pngquant : Tool::ffmpegQuality;
    case ImageFormat::png:
        return inputIsPng ? Tool::pngquant : Tool::ffmpegCompressionLevel;
    case ImageFormat::jpg:
    case ImageFormat::webp: // never reaches the tool route; ffmpeg picks the encoder by name
        return Tool::ffmpegQuality;
    }
    return Tool::ffmpegQuality;
}

// A minimum and maximum on pngquant's scale of 0 to 100. It uses the fewest colours that reach the
// maximum, and writes nothing, with exit status 99, when even the minimum is out of reach;
// `pngquantExitMessages` puts that into words.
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

// ffmpeg's scale runs backwards: a lower number means a better picture and a larger file.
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

// Fractions are cut off, not rounded: a width of 1001 gives 750 at three quarters, 500 at half and
// 250 at a quarter.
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

QString plainPath(const QString& path) {
    if (path.startsWith(u'/') || path.startsWith(u"./"))
        return path;
    return u"./"_s + path;
}

// Without "--force" pngquant refuses to write over a file that already exists at the output path.
QStringList pngquantArguments(const QString& input, const QString& output, ImageQuality quality) {
    return {plainPath(input), u"--quality"_s, pngquantQuality(quality),
            u"--force"_s,     u"-o"_s,        plainPath(output)};
}

// Qt's orientation values are bits that combine: a half turn is mirror plus flip and gives
// "hflip,vflip", and mirror plus quarter turn gives "hflip,transpose=clock". The 270 degree turn
// has all three bits set, so it is compared whole, before the single bits are tested, to get one
// filter instead of three.
QString uprightFilter(QImageIOHandler::Transformations orientation) {
    // The same order as Qt's own turn: mirror and flip first, then the quarter turn.
    if (orientation == QImageIOHandler::TransformationRotate270)
        return u"transpose=cclock"_s;
    QStringList filters;
    if (orientation & QImageIOHandler::TransformationMirror)
        filters << u"hflip"_s;
    if (orientation & QImageIOHandler::TransformationFlip)
        filters << u"vflip"_s;
    if (orientation & QImageIOHandler::TransformationRotate90)
        filters << u"transpose=clock"_s;
    return filters.join(u',');
}

QStringList ffmpegArguments(const QString& input, const QString& output, Tool tool,
                            ImageQuality quality, std::optional<int> width, const QString& demuxer,
                            const QString& upright) {
    // The reader is named, so ffmpeg never guesses one from the name: a name like "a%d.jpg"
    // would otherwise be read as the numbered sequence a1.jpg, a2.jpg, ...
    const QString reader = demuxer.isEmpty() ? u"image2"_s : demuxer.section(u',', 0, 0);
    QStringList arguments{u"-y"_s, u"-f"_s, reader};
    // "-pattern_type" belongs to the image2 reader; ffmpeg would stop on it with another one. Like
    // "-f" and "-noautorotate" it describes the input, so it must come before "-i".
    if (reader == u"image2")
        arguments << u"-pattern_type"_s << u"none"_s;
    // ffmpeg turns JPEGs by their orientation tag on its own, but ignores mirrored ones; the
    // turn is ours, the same as every other route's.
    if (!upright.isEmpty())
        arguments << u"-noautorotate"_s;
    arguments << u"-i"_s << VideoCommand::literalPath(input);
    // The turn comes before the scaling, so `width` is measured on the upright picture. The "-2"
    // keeps the proportions and rounds the height to an even number: 1000x667 at width 500 becomes
    // 500x334.
    QStringList filters;
    if (!upright.isEmpty())
        filters << upright;
    if (width)
        filters << u"scale=%1:-2"_s.arg(*width);
    if (!filters.isEmpty())
        arguments << u"-vf"_s << filters.join(u',');
    if (tool == Tool::ffmpegCompressionLevel)
        arguments << u"-compression_level"_s << ffmpegCompressionLevel(quality);
    else
        arguments << u"-q:v"_s << ffmpegQuality(quality);
    // One image under exactly this name, never a numbered series.
    arguments << u"-f"_s << u"image2"_s << u"-update"_s << u"1"_s
              << VideoCommand::literalPath(output);
    return arguments;
}

// Only the end of the location is compared, ignoring case; whether the file exists or can be run
// is not checked. An empty location gets the message too.
std::optional<QString> toolPathProblem(Tool tool, const QString& location) {
    const QString lower = location.toLower();
    if (tool == Tool::pngquant)
        return lower.endsWith(u"pngquant") ? std::nullopt
                                           : std::optional(QCoreApplication::translate(
                                                 "ImageCommand", "pngquant setting is incorrect"));
    return lower.endsWith(u"ffmpeg") ? std::nullopt
                                     : std::optional(QCoreApplication::translate(
                                           "ImageCommand", "FFmpeg setting is incorrect"));
}

QHash<int, QString> pngquantExitMessages() {
    // pngquant writes nothing in these cases and says nothing about why.
    return {
        {98, QCoreApplication::translate(
                 "ImageCommand",
                 "pngquant did not write the image because the result would have been larger")},
        {99, QCoreApplication::translate(
                 "ImageCommand",
                 "pngquant could not keep this image at the chosen quality, so no result was "
                 "written; choose a lower image quality, or JPG or WebP")},
    };
}

namespace {

// Writes the resized copy that pngquant will read and returns its path, or nothing when decoding,
// creating the folder or writing fails. The folder is deleted along with its last owner, so the
// caller must keep `folder` until the tool has finished.
std::optional<QString> preparedPng(const QString& input, ImageDimension dimension,
                                   std::shared_ptr<QTemporaryDir>& folder) {
    QImage image = ImageSizing::decode(input);
    if (image.isNull())
        return std::nullopt;
    const auto target = ImageSizing::targetSize(image.size(), dimension);
    image = ImageSizing::resize(image, target);
    folder = std::make_shared<QTemporaryDir>(QDir::temp().filePath(u"ovalith-png-XXXXXX"_s));
    if (!folder->isValid())
        return std::nullopt;
    const QString path = folder->filePath(u"prepared.png"_s);
    QImageWriter writer(path, "png");
    writer.setCompression(20); // Qt's scale of 0 to 100: fast, as it is read once and deleted
    if (!writer.write(image))
        return std::nullopt;
    return path;
}

// Example: a WebP kept in its own format but with an output named "a.png" is treated as a PNG job
// and gets the compression level option, where "a.webp" would get "-q:v". Both tests go by the
// extension, not the content.
Tool toolFor(const ImageOutput& image, const QString& input, const QString& output) {
    // A transparent image kept in "its" format is written as a PNG (see the naming rule).
    const bool keptAsPng =
        image.imageFormat == ImageFormat::same && PathNames::extension(output).toLower() == u"png";
    return chooseTool(keptAsPng ? ImageFormat::png : image.imageFormat,
                      PathNames::extension(input).toLower() == u"png");
}

} // namespace

BuiltCommand build(const CommandTarget& target, const ToolPaths& tools) {
    // The target must hold an image job; `std::get` throws for any other type.
    const ImageOutput image = std::get<ImageOutput>(target.type);
    const QString& input = target.input;
    const QString& output = target.output;
    const Tool tool = toolFor(image, input, output);
    const QImageIOHandler::Transformations orientation = ImageSizing::orientation(input);

    BuiltCommand command;
    if (tool == Tool::pngquant) {
        // pngquant neither scales nor turns: it is given an upright copy at the chosen size.
        QString source = input;
        // An upright picture at its own size needs no copy, so pngquant reads the input directly.
        if (image.imageDimension != ImageDimension::same ||
            orientation != QImageIOHandler::TransformationNone) {
            std::shared_ptr<QTemporaryDir> folder;
            if (const auto prepared = preparedPng(input, image.imageDimension, folder)) {
                source = *prepared;
                // The command now shares ownership of the folder, so the copy outlives this
                // function and is still there when pngquant starts.
                command.workFolder = folder;
            }
        }
        command.arguments = pngquantArguments(source, output, image.imageQuality);
        command.program = tools.pngquant;
        command.exitMessages = pngquantExitMessages();
    } else {
        // Stays empty when the size is kept or the header gives none; `ffmpegArguments` then adds
        // no scale filter.
        std::optional<int> width;
        if (image.imageDimension != ImageDimension::same) {
            if (const auto size = ImageSizing::headerPixelSize(input))
                width = scaledWidth(image.imageDimension, size->width());
        }
        // The reader is found from the file itself, so a wrong extension does not mislead ffmpeg.
        // An empty name falls back to image2.
        const std::string demuxer =
            LiteralMediaFile::stillImageReaderName(QFile::encodeName(input).toStdString());
        command.arguments =
            ffmpegArguments(input, output, tool, image.imageQuality, width,
                            QString::fromStdString(demuxer), uprightFilter(orientation));
        command.program = tools.ffmpeg;
    }
    // Both routes have set the program by now. The command is returned complete even when its
    // location is wrong; `message` carries the problem.
    command.message = toolPathProblem(tool, command.program);
    return command;
}

} // namespace ImageCommand
