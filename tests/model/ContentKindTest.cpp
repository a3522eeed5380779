#include "model/ContentKind.h"

#include <gtest/gtest.h>

using K = ContentKind::Kind;

TEST(ContentKind, SignaturesNameWhatAFileHoldsAndAnythingElseIsUnknown) {
    const struct {
        QByteArray bytes;
        K kind;
        const char* format;
    } cases[] = {
        {QByteArray("GIF89a\x10\0\x10\0", 10), K::gif, "GIF"},
        {QByteArray("GIF87a"), K::gif, "GIF"},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), K::stillImage, "PNG"},
        {QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10), K::stillImage, "JPEG"},
        {QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16), K::stillImage, "WebP"},
        {QByteArray("RIFF\x24\0\0\0AVI LIST", 16), K::video, "AVI"},
        {QByteArray("II*\0\x08\0\0\0", 8), K::stillImage, "TIFF"},
        {QByteArray("MM\0*\0\0\0\x08", 8), K::stillImage, "TIFF"},
        {QByteArray("\x1a\x45\xdf\xa3\x9f\x42\x86\x81", 8), K::video, "Matroska or WebM"},
        {QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0", 16), K::stillImage, "HEIF"},
        {QByteArray("\0\0\0\x1c" "ftypavif\0\0\0\0", 16), K::stillImage, "HEIF"},
        {QByteArray("\0\0\0\x20" "ftypisom\0\0\x02\0", 16), K::video, "MPEG-4 or QuickTime"},
        {QByteArray("\0\0\0\x14" "ftypqt  \0\0\0\0", 16), K::video, "MPEG-4 or QuickTime"},
        {QByteArray("FLV\x01\x05", 5), K::video, "Flash Video"},
        {QByteArray("\0\0\x01\xba\x44", 5), K::video, "MPEG"},
        // Text, an SVG drawing, a truncated signature, nothing: the name is trusted.
        {QByteArray("hello\n"), K::unknown, ""},
        {QByteArray("<svg xmlns="), K::unknown, ""},
        {QByteArray("\x89PNG", 4), K::unknown, ""},
        {QByteArray("GIF8"), K::unknown, ""},
        {QByteArray(), K::unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const ContentKind content = ContentKind::of(c.bytes);
        EXPECT_EQ(content.kind, c.kind);
        EXPECT_EQ(content.format.toStdString(), c.format);
    }
}
