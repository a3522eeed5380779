/*
 * Turns an SVG into a JPEG or PNG by rendering it at the target size and encoding the result in
 * memory, so the output is written only once encoding has succeeded. WebP is handed to its own
 * coder, and an unchanged format is copied byte for byte. Each step's failure ends the job with a
 * message.
 */
#include "codecs/SVGProcessor.h"

#include "codecs/ImageFileWriter.h"
#include "codecs/ImageSizing.h"
#include "codecs/SvgDocument.h"
#include "codecs/WebPCoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's PNG writer takes its compression from 0 to 100, 100 being zlib's strongest level: a
// compressor's PNG should be as small as lossless allows.
constexpr int pngCompression = 100;

// Gives the encoded bytes or the writer's error text. A `compression` of 0 or more is used in
// place of `quality`, which is then ignored.
std::variant<QByteArray, QString> encode(const QImage& image, const char* format, int quality,
                                         int compression = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    else
        writer.setQuality(quality);
    if (!writer.write(image))
        return writer.errorString();
    return data;
}

} // namespace

// The document is opened before the format is looked at, so an input that cannot be opened fails
// even where it would only be copied.
std::optional<QString> SVGProcessor::process(const QString& input, const QString& output,
                                             ImageQuality quality, ImageFormat format,
                                             ImageDimension dimension) {
    const std::optional<SvgDocument> document = SvgDocument::open(input);
    if (!document)
        return QCoreApplication::translate("SVGProcessor", "Failed to initialize SVG");

    if (format == ImageFormat::webp) // the route choice sends these to the WebP encoder
        return WebPCoder::encode(input, output, quality, dimension);
    if (format == ImageFormat::same) {
        QFile source(input);
        if (!source.open(QIODevice::ReadOnly))
            return source.errorString();
        const QByteArray data = source.readAll();
        // readAll() returns what it got before an error, so without this check a partly read file
        // would be written as a full result.
        if (source.error() != QFileDevice::NoError)
            return source.errorString();
        return ImageFileWriter::write(output, data);
    }

    // The size the document states in pixels; without one, its own size.
    std::optional<QSizeF> target;
    const QSizeF size = document->size();
    // Fractions of a pixel are cut off here: a stated 100.7 × 50.2 is sized as 100 × 50. The
    // fallback below keeps them, and also serves when targetSize() gives nothing.
    if (document->statesPixelSize())
        target = ImageSizing::targetSize(QSize(int(size.width()), int(size.height())), dimension);
    if (!target) {
        const double factor = sizeFactor(dimension);
        target = QSizeF(size.width() * factor, size.height() * factor);
    }

    const int qualityPercent = int(ImageSizing::qualityFactor(quality) * 100);
    const bool toJpeg = format == ImageFormat::jpg;
    auto rendered = document->render(*target, toJpeg);
    if (const auto* message = std::get_if<QString>(&rendered))
        return *message;
    const QImage& image = std::get<QImage>(rendered);

    if (toJpeg) {
        // RGB888 has no alpha channel, as JPEG cannot store one.
        auto jpeg = encode(image.convertToFormat(QImage::Format_RGB888), "jpeg", qualityPercent);
        if (const auto* message = std::get_if<QString>(&jpeg))
            return *message;
        return ImageFileWriter::write(output, std::get<QByteArray>(jpeg));
    }

    // Any format not handled above ends here as PNG.
    if (image.isNull())
        return QCoreApplication::translate("SVGProcessor", "Failed to initialize PNG");
    // Qt reads a PNG "quality" of 90 as no compression at all; the compression is set instead.
    auto png =
        encode(image.convertToFormat(QImage::Format_ARGB32), "png", qualityPercent, pngCompression);
    // The writer's own error text is dropped here for the fixed message, unlike in the JPEG
    // branch.
    const auto* data = std::get_if<QByteArray>(&png);
    if (!data || data->isEmpty())
        return QCoreApplication::translate("SVGProcessor", "Failed to initialize PNG");
    return ImageFileWriter::write(output, *data);
}
