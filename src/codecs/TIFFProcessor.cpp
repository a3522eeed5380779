/*
 * Decodes an image, resizes it and encodes it as TIFF wholly in memory, and only then writes the
 * file. encode() gives libtiff a set of callbacks that treat a growing byte array as a seekable
 * file. writeImage() chooses the layout from the pixels: one bit for pure black and white,
 * otherwise RGB, with an alpha channel when a pixel needs it. The pixel scans step four bytes at a
 * time and rely on encode() having converted to RGBA8888.
 */
#include "codecs/TIFFProcessor.h"

#include "codecs/DecodeFailure.h"

#include "codecs/ImageFileWriter.h"
#include "codecs/ImageSizing.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// libtiff writes through these callbacks into memory, so a failure to encode is told apart
// from a failure to write the file.
struct MemoryFile {
    QByteArray data;
    qint64 position = 0;
};

// A position past the end counts as nothing available and reads 0 bytes, rather than giving memcpy
// a negative length.
tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 available = std::max<qint64>(0, file->data.size() - file->position);
    const qint64 count = std::min<qint64>(size, available);
    if (count > 0)
        std::memcpy(buffer, file->data.constData() + file->position, size_t(count));
    file->position += count;
    return tmsize_t(count);
}

// Overwrites or extends, as a file would: with 10 bytes held and the position at 8, writing 4
// bytes replaces the last two and grows the array to 12. A gap left by a seek beyond the end is
// filled with zeros.
tmsize_t writeMemory(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 end = file->position + size;
    if (end > file->data.size())
        file->data.resize(end, '\0');
    std::memcpy(file->data.data() + file->position, buffer, size_t(size));
    file->position = end;
    return size;
}

// toff_t is unsigned, so a backward offset arrives as a huge number; the cast to qint64 makes it
// negative again. Moving past the end is allowed and changes no data until the next write.
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->data.size();
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    file->position = target;
    return toff_t(target);
}

// There is nothing to release: the MemoryFile belongs to encode(), which still reads it after
// TIFFClose().
int closeMemory(thandle_t) {
    return 0;
}

toff_t sizeOfMemory(thandle_t handle) {
    return toff_t(static_cast<MemoryFile*>(handle)->data.size());
}

// Returning 0 tells libtiff that there is no mapping, so it reads through readMemory() instead.
int mapNothing(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

bool isBilevel(const QImage& rgba) {
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            if (pixel[3] != 255 || pixel[0] != pixel[1] || pixel[1] != pixel[2] ||
                (pixel[0] != 0 && pixel[0] != 255))
                return false;
        }
    }
    return true;
}

bool hasTransparency(const QImage& rgba) {
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            if (pixel[3] != 255)
                return true;
        }
    }
    return false;
}

bool writeImage(TIFF* tiff, const QImage& rgba) {
    const int width = rgba.width();
    const int height = rgba.height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);

    if (isBilevel(rgba)) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        // A clear bit means white here, so a zeroed row is all white and the loop sets bits for
        // black pixels only.
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        // Eight pixels to a byte, rounded up: a width of 10 needs (10 + 7) / 8 = 2 bytes. Pixel 9
        // lands in row[1] as 0x80 >> 1 = 0x40.
        QByteArray row((width + 7) / 8, '\0');
        for (int y = 0; y < height; ++y) {
            // The loop only ever adds bits, so the previous row has to be wiped first.
            row.fill('\0');
            const uchar* pixel = rgba.constScanLine(y);
            for (int x = 0; x < width; ++x, pixel += 4) {
                if (pixel[0] == 0) // black is the set bit
                    row[x / 8] = char(uchar(row[x / 8]) | uchar(0x80 >> (x % 8)));
            }
            if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
                return false;
        }
        return true;
    }

    const bool alpha = hasTransparency(rgba);
    const uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // Lossless Deflate with the horizontal predictor, which most TIFF readers understand.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The predictor and the ZIP quality belong to the Deflate codec, so libtiff accepts these tags
    // only once the compression is set.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 9);
    if (alpha) {
        // RGBA8888 is not premultiplied, which is what unassociated alpha declares to readers.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    // Strips of about 256 KB: small strips cost Deflate much of its gain.
    const uint32_t rowBytes = uint32_t(width) * samples;
    // A row of 1000 RGB pixels takes 3000 bytes, giving 262144 / 3000 = 87 rows a strip. A row
    // longer than 256 KB would give 0, which the clamp lifts to 1.
    TIFFSetField(
        tiff, TIFFTAG_ROWSPERSTRIP,
        std::clamp<uint32_t>(rowBytes ? (256u * 1024u) / rowBytes : 1u, 1u, uint32_t(height)));
    // Scanlines must match the declared sample count, so an opaque image drops its fourth byte.
    const QImage pixels = alpha ? rgba : rgba.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        if (TIFFWriteScanline(tiff, const_cast<uchar*>(pixels.constScanLine(y)), uint32_t(y), 0) <
            0)
            return false;
    }
    return true;
}

void silenceLibtiff() {
    // Failures are reported through return values; libtiff's own printing would only reach
    // the terminal of whoever started the application.
    static const bool once = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

std::optional<QSizeF> TIFFProcessor::targetSize(const QString& input, ImageDimension dimension) {
    return ImageSizing::targetSize(ImageSizing::headerPixelSize(input), dimension);
}

std::optional<QString> TIFFProcessor::process(const QString& input, const QString& output,
                                              std::optional<QSizeF> target) {
    const QImage image = ImageSizing::decode(input);
    if (image.isNull())
        return DecodeFailure::describe(
            input, QCoreApplication::translate("TIFFProcessor", "Failed to initialize TIFF"));
    const QByteArray data = encode(ImageSizing::resize(image, target));
    if (data.isEmpty())
        return QCoreApplication::translate("TIFFProcessor", "Failed to initialize TIFF");
    return ImageFileWriter::write(output, data);
}

QByteArray TIFFProcessor::encode(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    silenceLibtiff();
    MemoryFile file;
    TIFF* tiff = TIFFClientOpen("memory", "w", &file, readMemory, writeMemory, seekMemory,
                                closeMemory, sizeOfMemory, mapNothing, unmapNothing);
    if (!tiff)
        return {};
    const bool written = writeImage(tiff, rgba) && TIFFWriteDirectory(tiff);
    // Runs after a failure too, since it frees libtiff's handle, and before the result is read. A
    // half-written array is then dropped for an empty one.
    TIFFClose(tiff);
    return written ? file.data : QByteArray();
}
