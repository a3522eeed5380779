#include "engine/WebPCoder.h"

#include "engine/ImageFileWriter.h"
#include "engine/ImageSizing.h"

#include <webp/encode.h>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> WebPCoder::encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension) {
    const QImage image = ImageSizing::decode(inputPath);
    if (image.isNull())
        return u"Failed to load image"_s;

    // Header first; a file whose header says nothing useful is measured as decoded (Qt images
    // carry one pixel per point, so the point size is the pixel size).
    auto target = ImageSizing::targetSize(ImageSizing::headerPixelSize(inputPath), dimension);
    if (!target) {
        const double factor = sizeFactor(dimension);
        target = QSizeF(image.width() * factor, image.height() * factor);
    }
    // At full size the redraw would only repeat the pixels; libwebp reads them as decoded.
    const bool fullSize =
        int(target->width()) == image.width() && int(target->height()) == image.height();
    const QImage resized = fullSize ? image : ImageSizing::resize(image, target);

    const QByteArray data = encodeImage(resized, float(100 * ImageSizing::qualityFactor(quality)),
                                        image.hasAlphaChannel());
    if (data.isEmpty())
        return u"Failed to encode WebP image"_s;
    if (auto error = ImageFileWriter::write(outputPath, data))
        return u"Failed to write WebP image: "_s + *error;
    return std::nullopt;
}

QByteArray WebPCoder::encodeImage(const QImage& image, float quality, bool withAlpha) {
    if (image.isNull())
        return {};
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, quality))
        return {};
    config.target_size = 0;
    config.pass = 1;
    config.thread_level = 1;
    if (!WebPValidateConfig(&config))
        return {};

    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return {};
    picture.width = image.width();
    picture.height = image.height();

    // The resized bitmap always has an alpha channel; whether it means anything is decided
    // by the decoded input. Qt's 32-bit formats are imported as they are, without a copy.
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const QImage::Format format = image.format();
    int imported = 0;
    if (withAlpha && format == QImage::Format_RGBA8888) {
        imported = WebPPictureImportRGBA(&picture, image.constBits(), int(image.bytesPerLine()));
    } else if (withAlpha && littleEndian && format == QImage::Format_ARGB32) {
        imported = WebPPictureImportBGRA(&picture, image.constBits(), int(image.bytesPerLine()));
    } else if (withAlpha) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        imported = WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()));
    } else if (littleEndian && format == QImage::Format_RGB32) {
        imported = WebPPictureImportBGRX(&picture, image.constBits(), int(image.bytesPerLine()));
    } else if (format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888) {
        imported = WebPPictureImportRGBX(&picture, image.constBits(), int(image.bytesPerLine()));
    } else {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        imported = WebPPictureImportRGB(&picture, rgb.constBits(), int(rgb.bytesPerLine()));
    }
    if (!imported) {
        WebPPictureFree(&picture);
        return {};
    }

    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture);
    WebPPictureFree(&picture);

    QByteArray data;
    if (encoded && writer.size > 0)
        data = QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
    WebPMemoryWriterClear(&writer);
    return data;
}
