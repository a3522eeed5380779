/*
 * Turns an image file into a lossy WebP. encode() decodes the input, settles the target size,
 * resizes if that changes anything, and has encodeImage() compress the pixels in memory before the
 * file is written. encodeImage() signals failure with an empty array; where WebPEncode() itself
 * gave up, it may also explain why through `reason`, which encode() appends to its message.
 */
#include "codecs/WebPCoder.h"

#include "codecs/DecodeFailure.h"
#include "codecs/ImageFileWriter.h"
#include "codecs/ImageSizing.h"

#include <webp/encode.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> WebPCoder::encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension) {
    const QImage image = ImageSizing::decode(inputPath);
    if (image.isNull())
        return DecodeFailure::describe(
            inputPath, QCoreApplication::translate("WebPCoder", "Failed to load image"));

    // Header first; a file whose header says nothing useful is measured as decoded (Qt images
    // carry one pixel per point, so the point size is the pixel size).
    auto target = ImageSizing::targetSize(ImageSizing::headerPixelSize(inputPath), dimension);
    // Without a size from the header, the decoded one is scaled: 4000 × 3000 at a factor of 0.5
    // becomes 2000 × 1500.
    if (!target) {
        const double factor = sizeFactor(dimension);
        target = QSizeF(image.width() * factor, image.height() * factor);
    }
    // At full size the redraw would only repeat the pixels; libwebp reads them as decoded.
    const bool fullSize =
        int(target->width()) == image.width() && int(target->height()) == image.height();
    const QImage resized = fullSize ? image : ImageSizing::resize(image, target);

    // Checked after resizing, since a large input may shrink enough to fit. Stopping here lets the
    // message give the actual size, which encoderReason() does not know.
    if (resized.width() > WEBP_MAX_DIMENSION || resized.height() > WEBP_MAX_DIMENSION)
        return QCoreApplication::translate("WebPCoder",
                                           "Failed to encode WebP image: it would be %1 × %2 "
                                           "pixels, and WebP holds at most "
                                           "%3 pixels a side; choose a smaller size, or JPG or PNG")
            .arg(resized.width())
            .arg(resized.height())
            .arg(WEBP_MAX_DIMENSION);
    QString why;
    const QByteArray data = encodeImage(resized, float(100 * ImageSizing::qualityFactor(quality)),
                                        image.hasAlphaChannel(), &why);
    if (data.isEmpty())
        return why.isEmpty()
                   ? QCoreApplication::translate("WebPCoder", "Failed to encode WebP image")
                   : QCoreApplication::translate("WebPCoder", "Failed to encode WebP image: ") +
                         why;
    if (auto error = ImageFileWriter::write(outputPath, data))
        return QCoreApplication::translate("WebPCoder", "Failed to write WebP image: ") + *error;
    return std::nullopt;
}

namespace {

// libwebp's reasons, in the user's words; empty for those that only mean a fault of ours.
QString encoderReason(WebPEncodingError error) {
    switch (error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        return QCoreApplication::translate("WebPCoder", "there was not enough memory");
    case VP8_ENC_ERROR_BAD_DIMENSION:
        return QCoreApplication::translate("WebPCoder", "WebP holds at most %1 pixels a side")
            .arg(WEBP_MAX_DIMENSION);
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
    case VP8_ENC_ERROR_FILE_TOO_BIG:
        return QCoreApplication::translate("WebPCoder", "the image is too large for one WebP file");
    default:
        return {};
    }
}

} // namespace

QByteArray WebPCoder::encodeImage(const QImage& image, float quality, bool withAlpha,
                                  QString* reason) {
    if (image.isNull())
        return {};
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, quality))
        return {};
    // With no target size, the quality value alone steers the compression, and one pass is enough.
    config.target_size = 0;
    config.pass = 1;
    config.thread_level = 1;
    if (!WebPValidateConfig(&config))
        return {};

    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        return {};
    // The import functions take the dimensions from the picture, so these must be set first.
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
        // The import copies the pixels into the picture, so the converted image need not outlive
        // this branch.
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        imported = WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()));
    } else if (littleEndian && format == QImage::Format_RGB32) {
        imported = WebPPictureImportBGRX(&picture, image.constBits(), int(image.bytesPerLine()));
    } else if (format == QImage::Format_RGBA8888 || format == QImage::Format_RGBX8888) {
        // RGBX skips the fourth byte, so an RGBA image whose alpha means nothing comes out opaque.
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
    // WebPEncode() hands its output to this callback piece by piece, and the callback finds its
    // buffer through custom_ptr, so both are set before encoding.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture);
    if (!encoded && reason)
        *reason = encoderReason(picture.error_code);
    WebPPictureFree(&picture);

    QByteArray data;
    // The QByteArray takes its own copy, because WebPMemoryWriterClear() frees writer.mem next.
    // That call is also made after a failure, when the writer may hold partial output.
    if (encoded && writer.size > 0)
        data = QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
    WebPMemoryWriterClear(&writer);
    return data;
}
