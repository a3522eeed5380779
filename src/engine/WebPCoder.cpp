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
    const QImage resized = ImageSizing::resize(image, target);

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
    // by the decoded input.
    const QImage pixels =
        image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int imported =
        withAlpha ? WebPPictureImportRGBA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
                  : WebPPictureImportRGB(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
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
