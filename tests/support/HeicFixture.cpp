/*
 * Fills an RGB picture with a colour gradient and has libheif encode it as HEVC into a file. Each
 * step runs only if the one before it succeeded, and all paths meet at the clean-up at the end.
 */
#include "support/HeicFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libheif/heif.h>

namespace HeicFixture {

bool write(const QString& path, int width, int height) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
              heif_error_Ok;
    heif_image* image = nullptr;
    if (ok)
        ok = heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                               &image)
                 .code == heif_error_Ok;
    if (ok)
        ok = heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code ==
             heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* data = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows lie `stride` bytes apart, which can be more than width * 3 because of
                // padding.
                uint8_t* pixel = data + y * stride + x * 3;
                // At the default 64x48 the largest values are 63 * 4 = 252 and 47 * 5 = 235;
                // larger pictures wrap around at 256.
                pixel[0] = uint8_t(x * 4);
                pixel[1] = uint8_t(y * 5);
                pixel[2] = 128;
            }
        heif_encoder_set_lossy_quality(encoder, 80);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code ==
                 heif_error_Ok &&
             heif_context_write_to_file(context, QFile::encodeName(path).constData()).code ==
                 heif_error_Ok;
    }
    // Still null if its step failed or was skipped.
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

} // namespace HeicFixture
