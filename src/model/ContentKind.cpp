/*
 * Recognises media by testing leading bytes against one signature after another and returning at
 * the first match. Input that matches none gives the default value: kind unknown with an empty
 * format.
 */
#include "model/ContentKind.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

ContentKind ContentKind::of(const QByteArray& bytes) {
    using K = Kind;
    // mid() past the end gives an empty array, so input too short for a signature fails the test
    // instead of being read out of bounds.
    const auto starts = [&](const char* signature, qsizetype at = 0) {
        return bytes.mid(at).startsWith(QByteArray(signature));
    };
    if (starts("GIF87a") || starts("GIF89a"))
        return {K::gif, u"GIF"_s};
    if (starts("\x89PNG\r\n\x1a\n"))
        return {K::stillImage, u"PNG"_s};
    if (starts("\xff\xd8\xff"))
        return {K::stillImage, u"JPEG"_s};
    // RIFF is shared by WebP and AVI; the tag at byte 8 decides.
    if (starts("RIFF") && starts("WEBP", 8))
        return {K::stillImage, u"WebP"_s};
    if (starts("RIFF") && starts("AVI ", 8))
        return {K::video, u"AVI"_s};
    // The explicit length keeps the NUL, at which a QByteArray built from the literal alone would
    // end.
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return {K::stillImage, u"TIFF"_s};
    if (starts("\x1a\x45\xdf\xa3"))
        return {K::video, QCoreApplication::translate("ContentKind", "Matroska or WebM")};
    if (starts("ftyp", 4)) {
        // ISO media: the brand tells a still image (HEIF, AVIF) from a movie.
        const QByteArray brand = bytes.mid(8, 4);
        for (const char* still : {"heic", "heix", "heim", "heis", "mif1", "msf1", "avif", "avis"})
            if (brand == still)
                return {K::stillImage, u"HEIF"_s};
        return {K::video, QCoreApplication::translate("ContentKind", "MPEG-4 or QuickTime")};
    }
    if (starts("FLV\x01"))
        return {K::video, QCoreApplication::translate("ContentKind", "Flash Video")};
    if (bytes.startsWith(QByteArray("\0\0\x01\xba", 4)))
        return {K::video, u"MPEG"_s};
    return {};
}
