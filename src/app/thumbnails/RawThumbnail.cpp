/*
 * Turns a camera raw file into a picture for the box, trying the cheap way first. read() opens the
 * file and computes the needed size in upright orientation; embeddedPreview() then uses the
 * camera's preview if it covers that size, and developed() processes the sensor data when the
 * preview is missing, too small or unreadable. Both work on the same opened LibRaw object. Only
 * the preview passes through upright(), because LibRaw turns the developed image itself.
 */
#include "app/thumbnails/RawThumbnail.h"

#include "app/thumbnails/ScaledImageReader.h"
#include "app/thumbnails/ThumbnailRequest.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTransform>

#include <libraw/libraw.h>

#include <memory>

namespace RawThumbnail {

namespace {

using Processed = std::unique_ptr<libraw_processed_image_t, decltype(&LibRaw::dcraw_clear_mem)>;

// The embedded preview is stored as the sensor sees it; the raw's flip says how to show it.
QImage upright(const QImage& image, int flip) {
    // QTransform turns an image clockwise for positive angles, so 5 is a quarter turn to the left
    // and 6 one to the right.
    switch (flip) {
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 5:
        return image.transformed(QTransform().rotate(270));
    case 6:
        return image.transformed(QTransform().rotate(90));
    default:
        return image;
    }
}

// Compares long side with long side and short with short, so a stored 6000x4000 covers an upright
// 171x256.
bool covers(const QSize& size, const QSize& needed) {
    return std::max(size.width(), size.height()) >= std::max(needed.width(), needed.height()) &&
           std::min(size.width(), size.height()) >= std::min(needed.width(), needed.height());
}

QImage embeddedPreview(LibRaw& raw, const QSize& needed) {
    if (raw.unpack_thumb() != LIBRAW_SUCCESS)
        return {};
    const auto& thumbnail = raw.imgdata.thumbnail;
    if (!covers(QSize(thumbnail.twidth, thumbnail.theight), needed))
        return {};
    int status = LIBRAW_SUCCESS;
    const Processed processed(raw.dcraw_make_mem_thumb(&status), LibRaw::dcraw_clear_mem);
    if (!processed || status != LIBRAW_SUCCESS)
        return {};
    QImage image;
    if (processed->type == LIBRAW_IMAGE_JPEG) {
        // fromRawData() does not copy, so `processed` has to live until the JPEG is decoded.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(processed->data),
                                                   qsizetype(processed->data_size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Scaled on decoding, as for any JPEG; the box is for the picture as stored.
        const bool turned = raw.imgdata.sizes.flip == 5 || raw.imgdata.sizes.flip == 6;
        // For a 6000x4000 preview shown as 4000x6000 in a 256x256 box, `needed` is 171x256.
        // Transposed to 256x171 it yields a 256x171 image that upright() turns into 171x256;
        // untransposed, the decoder would stop at 171x114.
        image = ScaledImageReader::read(&buffer, turned ? needed.transposed() : needed).image;
    } else if (processed->type == LIBRAW_IMAGE_BITMAP && processed->colors == 3 &&
               processed->bits == 8) {
        // Rows are packed at width * 3 bytes, whereas QImage assumes 4-byte alignment unless told:
        // 101 pixels take 303 bytes, not 304. The copy() detaches the pixels from LibRaw's memory.
        image = QImage(processed->data, processed->width, processed->height, processed->width * 3,
                       QImage::Format_RGB888)
                    .copy();
    }
    return image.isNull() ? QImage() : upright(image, raw.imgdata.sizes.flip);
}

QImage developed(LibRaw& raw, const QSize& needed) {
    const QSize full(raw.imgdata.sizes.width, raw.imgdata.sizes.height);
    // Half size skips demosaicing and a quarter of the work; enough for any smaller box.
    raw.imgdata.params.half_size = covers(full / 2, needed) ? 1 : 0;
    // Set before the processing below, which reads them; 8 bits per colour is what the RGB888
    // image at the end expects.
    raw.imgdata.params.output_color = 1; // sRGB
    raw.imgdata.params.output_bps = 8;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS)
        return {};
    int status = LIBRAW_SUCCESS;
    const Processed processed(raw.dcraw_make_mem_image(&status), LibRaw::dcraw_clear_mem);
    if (!processed || status != LIBRAW_SUCCESS || processed->type != LIBRAW_IMAGE_BITMAP ||
        processed->colors != 3 || processed->bits != 8)
        return {};
    return QImage(processed->data, processed->width, processed->height, processed->width * 3,
                  QImage::Format_RGB888)
        .copy();
}

} // namespace

PictureResult read(const QString& path, const QSize& box) {
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    const int flip = raw->imgdata.sizes.flip;
    const bool turned = flip == 5 || flip == 6;
    // The sizes are still unrotated here, so width and height swap for a quarter turn.
    const QSize shown = turned ? QSize(raw->imgdata.sizes.height, raw->imgdata.sizes.width)
                               : QSize(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    const QSize needed = ThumbnailRequest::fit(shown, box);
    QImage image = embeddedPreview(*raw, needed);
    if (image.isNull())
        image = developed(*raw, needed);
    if (image.isNull())
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    const QSize fitted = ThumbnailRequest::fit(image.size(), box);
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PictureResult::of(std::move(image));
}

} // namespace RawThumbnail
