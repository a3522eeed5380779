/*
 * Picks out files holding more than one picture by matching the signature in the first 64 bytes,
 * then applying that format's own test: WebP's feature flags, a walk over PNG chunks, or a count
 * of TIFF directories. None of these tests needs decoded pixels. A file that cannot be opened or
 * recognised yields no message, just like a still image.
 */
#include "codecs/ImageStructure.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <tiffio.h>
#include <webp/decode.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ImageStructure {

namespace {

bool isAnimatedWebP(const QByteArray& head) {
    WebPBitstreamFeatures features;
    // An extended WebP states its animation flag in the VP8X chunk, within the first 30 bytes, so
    // the head is enough; any status other than OK counts as still.
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()),
                        &features) != VP8_STATUS_OK)
        return false;
    return features.has_animation;
}

// An animated PNG announces itself with an "acTL" chunk before its first image data.
bool isAnimatedPng(QFile& file) {
    // Back to just after the signature, since the caller has already read further.
    file.seek(8);
    while (!file.atEnd()) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return false;
        const QByteArray type = header.mid(4, 4);
        if (type == "acTL")
            return true;
        if (type == "IDAT" || type == "IEND")
            return false;
        // A chunk is length, type, data, checksum. An IHDR of length 13 starts at 8, its header
        // ends at 16, and the next chunk is at 16 + 13 + 4 = 33. Widening to 64 bits keeps a huge
        // length from wrapping.
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        if (!file.seek(file.pos() + qint64(length) + 4)) // the data and its checksum
            return false;
    }
    return false;
}

// Pages, not counting reduced-size copies (thumbnails) of a page that some writers chain in.
int tiffPageCount(const QString& path) {
    // These handlers are global to libtiff, so its messages go silent for the whole process.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(
        TIFFOpen(QFile::encodeName(path).constData(), "r"), TIFFClose);
    if (!tiff)
        return 0;
    int pages = 0;
    do {
        uint32_t kind = 0;
        // A directory without this tag counts as a page: page, thumbnail, page gives 2.
        if (!TIFFGetField(tiff.get(), TIFFTAG_SUBFILETYPE, &kind) ||
            !(kind & FILETYPE_REDUCEDIMAGE))
            ++pages;
    } while (TIFFReadDirectory(tiff.get()));
    return pages;
}

} // namespace

std::optional<QString> problem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(64);
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") {
        if (isAnimatedWebP(head))
            return QCoreApplication::translate(
                "ImageStructure",
                "This WebP image is animated, and every result would keep only one frame; "
                "animated WebP images are left as they are");
        return std::nullopt;
    }
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        if (isAnimatedPng(file))
            return QCoreApplication::translate(
                "ImageStructure",
                "This PNG image is animated (APNG), and every result would keep only one "
                "frame; animated PNG images are left as they are");
        return std::nullopt;
    }
    // Classic and big TIFF, in either byte order.
    if (head.startsWith("II*") || head.startsWith("II+") ||
        head.startsWith(QByteArray("MM\0*", 4)) || head.startsWith(QByteArray("MM\0+", 4))) {
        file.close();
        if (const int pages = tiffPageCount(path); pages > 1)
            return QCoreApplication::translate(
                       "ImageStructure",
                       "This TIFF image has %1 pages, and every result would keep only the first; "
                       "multi-page TIFF images are left as they are")
                .arg(pages);
    }
    return std::nullopt;
}

} // namespace ImageStructure
