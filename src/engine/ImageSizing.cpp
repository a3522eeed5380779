/*
 * Reads an image's size from its header, works out a target size, decodes the pixels, scales them
 * and maps a quality level to a factor. The functions share no state; the sizes travel as
 * optionals, so the empty result headerPixelSize gives for an unreadable file passes through
 * targetSize, and resize then returns its image unscaled.
 */
#include "engine/ImageSizing.h"

#include <QImageReader>

namespace ImageSizing {

std::optional<QSize> headerPixelSize(const QString& path) {
    QImageReader reader(path);
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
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
    // The fraction is dropped, not rounded: a target width of 50.5 gives 50, and 0.5 gives 0,
    // which leaves the image unscaled.
    const int width = int(target->width());
    const int height = int(target->height());
    if (width <= 0 || height <= 0)
        return image;
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return image;
    // Even with nothing to scale, the caller gets the RGBA8888 copy rather than the image in its
    // own format.
    if (rgba.size() == QSize(width, height))
        return rgba;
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
    QImageReader reader(path);
    // Pixels stay as stored, with no orientation applied, so width and height match what
    // headerPixelSize reports.
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace ImageSizing
