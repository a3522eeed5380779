/*
 * Works out how large an image is and should become, and produces its pixels. Each function given
 * a path sends SVG files to SvgDocument and everything else to QImageReader, opening the file
 * afresh and sharing no state with the others. A header's size can go through targetSize into
 * resize, which works on an already decoded image.
 */
#include "codecs/ImageSizing.h"

#include "codecs/SvgDocument.h"

#include <QImageReader>

namespace ImageSizing {

std::optional<QSize> headerPixelSize(const QString& path) {
    if (SvgDocument::looksLikeSvg(path)) {
        const auto document = SvgDocument::open(path);
        if (!document || !document->statesPixelSize())
            return std::nullopt;
        const QSizeF size = document->size();
        // Fractions are cut off, so a drawing of 99.9 by 0.5 gives 99 by 0, which targetSize then
        // rejects.
        return QSize(int(size.width()), int(size.height()));
    }
    QImageReader reader(path);
    if (!reader.canRead())
        return std::nullopt;
    QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    // The reader's size is that of the stored pixels. This bit is set in every transformation with
    // a quarter turn, Rotate270 included, so a stored 4000x3000 becomes 3000x4000.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

QImageIOHandler::Transformations orientation(const QString& path) {
    if (SvgDocument::looksLikeSvg(path))
        return QImageIOHandler::TransformationNone;
    QImageReader reader(path);
    if (!reader.canRead())
        return QImageIOHandler::TransformationNone;
    return reader.transformation();
}

std::optional<QSizeF> targetSize(std::optional<QSize> pixelSize, ImageDimension dimension) {
    if (!pixelSize || pixelSize->width() <= 0 || pixelSize->height() <= 0)
        return std::nullopt;
    const double factor = sizeFactor(dimension);
    return QSizeF(pixelSize->width() * factor, pixelSize->height() * factor);
}

QImage resize(const QImage& image, std::optional<QSizeF> target) {
    if (!target)
        return image;
    const int width = int(target->width());
    const int height = int(target->height());
    if (width <= 0 || height <= 0)
        return image;
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return image;
    // Even at an unchanged size the caller gets the RGBA version, not the image it passed.
    if (rgba.size() == QSize(width, height))
        return rgba;
    // Smooth scaling may return another pixel format, hence the second conversion.
    QImage scaled = rgba.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGBA8888);
    return scaled.isNull() ? image : scaled;
}

double qualityFactor(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return 0.9;
    case ImageQuality::high:
        return 0.8;
    case ImageQuality::good:
        return 0.7;
    case ImageQuality::medium:
        return 0.6;
    }
    return 0.9;
}

QImage decode(const QString& path) {
    // Qt's own SVG reader needs a desktop session for any drawing with text.
    if (SvgDocument::looksLikeSvg(path)) {
        const auto document = SvgDocument::open(path);
        if (!document)
            return {};
        auto rendered = document->render(document->size(), false);
        const auto* image = std::get_if<QImage>(&rendered);
        return image ? *image : QImage();
    }
    QImageReader reader(path);
    // Must be set before the read, so that the pixels agree with the swapped sides from
    // headerPixelSize.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace ImageSizing
