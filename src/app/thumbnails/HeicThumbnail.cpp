/*
 * Reads a HEIC/HEIF file through libheif and returns a picture that fits the box. read() opens the
 * file, works out the size needed from the primary image, lets coveringThumbnail() look for an
 * embedded thumbnail of at least that size, and passes the one found or the primary image to
 * decode(). The result is scaled down at the end, since neither source has to match the box.
 * libheif's objects sit in unique_ptrs with their release functions, so early returns free them
 * too.
 */
#include "app/thumbnails/HeicThumbnail.h"

#include "app/thumbnails/ThumbnailRequest.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>

#include <libheif/heif.h>

#include <memory>
#include <vector>

namespace HeicThumbnail {

namespace {

using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Handle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;
using Image = std::unique_ptr<heif_image, decltype(&heif_image_release)>;

QSize sizeOf(const heif_image_handle* handle) {
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The smallest of the file's thumbnails that still covers `needed`, if any does.
Handle coveringThumbnail(heif_image_handle* primary, const QSize& needed) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return Handle(nullptr, heif_image_handle_release);
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best(nullptr, heif_image_handle_release);
    // With 256x192 needed and thumbnails of 160x120, 320x240 and 640x480, the first fails the test
    // and 320x240 wins as the smaller area of the other two.
    for (const heif_item_id id : ids) {
        heif_image_handle* raw = nullptr;
        // A thumbnail that cannot be opened is passed over; at worst the primary image gets
        // decoded.
        if (heif_image_handle_get_thumbnail(primary, id, &raw).code != heif_error_Ok || !raw)
            continue;
        Handle candidate(raw, heif_image_handle_release);
        const QSize size = sizeOf(candidate.get());
        // A turned thumbnail covers the box either way round.
        const bool covers =
            std::max(size.width(), size.height()) >= std::max(needed.width(), needed.height()) &&
            std::min(size.width(), size.height()) >= std::min(needed.width(), needed.height());
        if (covers && (!best || size.width() * size.height() <
                                    sizeOf(best.get()).width() * sizeOf(best.get()).height()))
            best = std::move(candidate);
    }
    return best;
}

QImage decode(heif_image_handle* handle) {
    heif_image* raw = nullptr;
    if (heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return {};
    const Image image(raw, heif_image_release);
    int stride = 0;
    const uint8_t* data =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // QImage only wraps the plane, which is freed with `image`, so copy() is needed for pixels
    // that outlive this function. The stride comes from libheif because rows may be padded beyond
    // width * 4 bytes.
    QImage decoded = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    if (const size_t size = heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
        QByteArray icc(qsizetype(size), '\0');
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok) {
            const QColorSpace space = QColorSpace::fromIccProfile(icc);
            // setColorSpace() only labels the pixels with the file's profile; the conversion then
            // changes their values, so the order matters. Without a usable profile the pixels are
            // returned as decoded.
            if (space.isValid() && space != QColorSpace::SRgb) {
                decoded.setColorSpace(space);
                decoded.convertToColorSpace(QColorSpace::SRgb);
            }
        }
    }
    return decoded;
}

} // namespace

PictureResult read(const QString& path, const QSize& box) {
    const Context context(heif_context_alloc(), heif_context_free);
    if (!context)
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    const heif_error opened =
        heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
    if (opened.code != heif_error_Ok)
        return PictureResult::failure(QString::fromUtf8(opened.message));
    heif_image_handle* rawPrimary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawPrimary).code != heif_error_Ok)
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    const Handle primary(rawPrimary, heif_image_handle_release);

    // A 4000x3000 primary in a 256x256 box needs 256x192.
    const QSize needed = ThumbnailRequest::fit(sizeOf(primary.get()), box);
    const Handle thumbnail = coveringThumbnail(primary.get(), needed);
    QImage image = decode(thumbnail ? thumbnail.get() : primary.get());
    if (image.isNull())
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    // Fitted again from the decoded size: a 320x240 thumbnail comes down to 256x192, while a
    // picture already within the box is left alone.
    const QSize fitted = ThumbnailRequest::fit(image.size(), box);
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PictureResult::of(std::move(image));
}

} // namespace HeicThumbnail
