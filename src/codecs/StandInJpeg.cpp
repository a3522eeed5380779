/*
 * Decodes a HEIC or raw photo with libheif or LibRaw, brings it to sRGB and stores it as a JPEG in
 * a fresh temporary folder. create() runs the whole path: it picks the decoder by extension,
 * encodes in memory, then writes the bytes to disk. discard() undoes this later and recognises the
 * folder by the prefix both functions share. The decoders return a null image on failure, which
 * create() turns into NotDecoded; trouble on disk becomes NotWritten.
 */
#include "codecs/StandInJpeg.h"

#include "codecs/HeifLibrary.h"
#include "codecs/RawLibrary.h"
#include "model/PathNames.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QUuid>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace StandInJpeg {

namespace {
constexpr auto folderPrefix = "ovalith-standin-";
}

namespace {

// What the HEIC's numbers mean: its ICC profile (what phone cameras write, often Display P3),
// or else its coded primaries and transfer curve. An invalid space means plain sRGB.
QColorSpace heicColorSpace(const HeifLibrary& heif, const heif_image_handle* handle) {
    // The ICC profile comes first. When it is missing, cannot be read or is one Qt cannot use,
    // control falls through to the coded values below.
    if (const size_t size = heif.heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
        QByteArray icc(qsizetype(size), '\0');
        if (heif.heif_image_handle_get_raw_color_profile(handle, icc.data()).code ==
            heif_error_Ok) {
            const QColorSpace space = QColorSpace::fromIccProfile(icc);
            if (space.isValid())
                return space;
        }
    }
    heif_color_profile_nclx* raw = nullptr;
    if (heif.heif_image_handle_get_nclx_color_profile(handle, &raw).code != heif_error_Ok || !raw)
        return {};
    // libheif allocated the profile, so each return from here on has to give it back through the
    // same library.
    const std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> nclx(
        raw, heif.heif_nclx_color_profile_free);
    // BT.709 primaries are also those of sRGB, so the plain sRGB answer serves; unspecified
    // primaries leave nothing to build a space from.
    if (nclx->color_primaries == heif_color_primaries_unspecified ||
        nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5)
        return {};
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (nclx->transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_2100_0_PQ:
    case heif_transfer_characteristic_ITU_R_BT_2100_0_HLG:
        return {}; // high dynamic range has no place in a JPEG; left as decoded
    default:       // sRGB, and the BT.709 family, whose curve is close to it
        break;
    }
    const QColorSpace space(QPointF(nclx->color_primary_white_x, nclx->color_primary_white_y),
                            QPointF(nclx->color_primary_red_x, nclx->color_primary_red_y),
                            QPointF(nclx->color_primary_green_x, nclx->color_primary_green_y),
                            QPointF(nclx->color_primary_blue_x, nclx->color_primary_blue_y),
                            transfer, gamma);
    return space.isValid() ? space : QColorSpace();
}

} // namespace

// Obtains the context, the primary image handle and the decoded image in turn, each held by a
// smart pointer with libheif's own release function. They are released in reverse order on return,
// and a failing step ends with a null image.
QImage decodeHeic(const QString& path) {
    const HeifLibrary* heif = HeifLibrary::get();
    if (!heif)
        return {};
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif->heif_context_alloc(),
                                                                        heif->heif_context_free);
    if (!context)
        return {};
    if (heif->heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(),
                                          nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif->heif_context_get_primary_image_handle(context.get(), &rawHandle).code !=
        heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, heif->heif_image_handle_release);
    heif_image* rawImage = nullptr;
    if (heif->heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage,
                                                                     heif->heif_image_release);
    int stride = 0;
    const uint8_t* data =
        heif->heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif->heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif->heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // The QImage only borrows libheif's pixels, which go away with `image` on return, so copy() is
    // needed. The stride is passed because rows may be padded: 10 pixels fill 40 bytes, but the
    // row may occupy 64.
    QImage decoded = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    decoded.setColorSpace(heicColorSpace(*heif, handle.get()));
    return decoded;
}

// Follows the order LibRaw needs: open, unpack, process, then make the bitmap. The result carries
// no colour space, so create() skips its conversion; output_color has already asked for sRGB.
QImage decodeRaw(const QString& path) {
    const RawLibrary* raw = RawLibrary::get();
    if (!raw)
        return {};
    const std::unique_ptr<libraw_data_t, decltype(&libraw_close)> processor(raw->libraw_init(0),
                                                                            raw->libraw_close);
    if (!processor)
        return {};
    if (raw->libraw_open_file(processor.get(), QFile::encodeName(path).constData()) !=
        LIBRAW_SUCCESS)
        return {};
    if (raw->libraw_unpack(processor.get()) != LIBRAW_SUCCESS)
        return {};
    processor->params.output_color = 1; // sRGB
    processor->params.output_bps = 8;
    if (raw->libraw_dcraw_process(processor.get()) != LIBRAW_SUCCESS)
        return {};
    int status = LIBRAW_SUCCESS;
    libraw_processed_image_t* processed =
        raw->libraw_dcraw_make_mem_image(processor.get(), &status);
    if (!processed || status != LIBRAW_SUCCESS)
        return {};
    std::unique_ptr<libraw_processed_image_t, decltype(&libraw_dcraw_clear_mem)> guard(
        processed, raw->libraw_dcraw_clear_mem);
    // The QImage below reads three bytes a pixel, so anything but an 8-bit, three-colour bitmap is
    // refused; a monochrome result, for one, would be misread.
    if (processed->type != LIBRAW_IMAGE_BITMAP || processed->colors != 3 || processed->bits != 8)
        return {};
    // Rows are packed without padding, so the stride is given as width × 3: 30 bytes for 10
    // pixels, where QImage would otherwise assume rows aligned to 4 bytes, 32 here. copy()
    // detaches the image from the buffer that `guard` frees.
    return QImage(processed->data, processed->width, processed->height, processed->width * 3,
                  QImage::Format_RGB888)
        .copy();
}

Result create(const QString& inputPath) {
    const QString ext = PathNames::extension(inputPath).toLower();
    // Only HEIC goes to libheif; every other extension is handed to LibRaw, and a file it cannot
    // open ends as NotDecoded.
    QImage image = ext == u"heic" ? decodeHeic(inputPath) : decodeRaw(inputPath);
    if (image.isNull())
        return NotDecoded{};
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    image = image.convertToFormat(QImage::Format_RGB888);

    // Encoded in memory and written with every step checked: Qt's image writer does not report
    // a write that the file system cut short, and a truncated copy decodes as a picture with a
    // grey band rather than as an error.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        if (!writer.write(image))
            return NotDecoded{};
    }
    const auto notWritten = [](const QString& reason) {
        return NotWritten{
            QCoreApplication::translate(
                "StandInJpeg", "The temporary copy of the input could not be written in %1: %2")
                .arg(QDir::tempPath(), reason)};
    };
    const QString folder = QDir::temp().filePath(
        QString::fromLatin1(folderPrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder))
        return notWritten(
            QCoreApplication::translate("StandInJpeg", "the folder cannot be created"));
    const QString path = QDir(folder).filePath(PathNames::lastComponent(inputPath));
    QFile file(path);
    // NewOnly refuses to overwrite an existing file. The chain stops at the first step that fails,
    // so the error string belongs to that step; a short write counts as a failure.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         file.write(jpeg) == jpeg.size() && file.flush();
    // Read before close(), which can clear or replace the error.
    const QString reason = file.errorString();
    file.close();
    // close() can itself fail after good writes, hence the second test. The message then comes
    // from close(), otherwise from the saved reason, and the partial copy goes with its folder.
    if (!written || file.error() != QFileDevice::NoError) {
        QDir(folder).removeRecursively();
        return notWritten(written ? file.errorString() : reason);
    }
    return path;
}

// Expects a path that create() returned: the file is deleted whatever its folder is called, the
// folder only if it carries the prefix. rmdir() removes empty folders only, so one that still
// holds something stays.
void discard(const QString& standInPath) {
    QFile::remove(standInPath);
    const QDir folder = QFileInfo(standInPath).dir();
    if (folder.dirName().startsWith(QString::fromLatin1(folderPrefix)))
        QDir().rmdir(folder.absolutePath());
}

} // namespace StandInJpeg
