/*
 * Makes still images with known content, through Qt, ffmpeg, Exiv2, libheif and libtiff, and reads
 * back facts about image files. Most writers create the parent folder, write the file and return
 * its path, so calls can be nested. Their checks are mostly non-fatal: a failed write marks the
 * test as failed but the path still comes back. The readers answer with an empty value or -1 when
 * a file can't be opened, which looks the same as a missing value.
 */
#include "support/ImageSamples.h"

#include "support/MediaFixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace ImageSamples {

namespace {
void makeFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// Null stands for a file Exiv2 can't open or parse, so callers test the pointer instead of
// catching exceptions. Passing the raw pointer on with release() works with whichever smart
// pointer the factory returns.
std::unique_ptr<Exiv2::Image> openForReading(const QString& path) {
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString()).release());
        image->readMetadata();
        return image;
    } catch (const std::exception&) {
        return nullptr;
    }
}
} // namespace

// Draws from the global generator, so the pixels differ from run to run; noisyPng is the
// repeatable one.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        // RGB32 stores one 32-bit word per pixel, so whole words can be written; the mask sets the
        // top byte to 0xff, as the format expects.
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    return image;
}

QImage gradient(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a width of 120 the ramp covers columns 0 to 59: alpha is 0 at x = 0, 127 at x =
            // 30 and 250 at x = 59, then 255 from x = 60 on.
            const int a = alpha ? (x < width / 2 ? 255 * x / std::max(1, width / 2) : 255) : 255;
            // Dividing by the width rather than width - 1 keeps red just below full: the last of
            // 120 columns gets 252.
            image.setPixelColor(x, y, QColor(255 * x / width, 255 * y / height, 128, a));
        }
    }
    return image;
}

QString write(const QString& path, const QImage& image, int quality) {
    makeFolder(path);
    QImageWriter writer(path);
    // -1 leaves the choice to the format's own default.
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image))
        << path.toStdString() << ": " << writer.errorString().toStdString();
    return path;
}

// The fixed seed gives the same noise each time for one ffmpeg build. The colour source never ends
// by itself, so the single-frame limit is what finishes the run.
QString noisyPng(const QString& path, int width, int height) {
    makeFolder(path);
    EXPECT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"color=gray:size=%1x%2,noise=alls=100:allf=t+u:all_seed=7,format=rgb24"_s.arg(width).arg(
             height),
         u"-frames:v"_s, u"1"_s, path}));
    return path;
}

// Writes a plain JPEG first and then adds the metadata to that file, as Exiv2 edits an existing
// image.
QString jpegWithMetadata(const QString& path, int width, int height) {
    write(path, gradient(width, height, false), 95);
    auto image = openForReading(path);
    EXPECT_TRUE(image);
    // ASSERT can't be used in a function that returns a value, so the null case leaves by hand.
    if (!image)
        return path;
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Ovalith Test Camera";
    exif["Exif.Image.Model"] = "Model 7";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
    // The typed values matter: Exiv2 picks the tag's type from what is assigned, here a 32-bit
    // unsigned number.
    exif["Exif.Photo.PixelXDimension"] = uint32_t(width);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(height);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    Exiv2::URationalValue latitude;
    // Degrees, minutes and seconds as fractions: 48 + 51/60 + 24/3600 is about 48.8567 north. The
    // longitude below is 2 + 21/60 + 3/3600, about 2.3508 east.
    latitude.read("48/1 51/1 24/1");
    exif["Exif.GPSInfo.GPSLatitude"] = latitude;
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    Exiv2::URationalValue longitude;
    longitude.read("2/1 21/1 3/1");
    exif["Exif.GPSInfo.GPSLongitude"] = longitude;
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "A caption for the test";
    iptc["Iptc.Application2.Keywords"] = "ovalith";
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = "lang=x-default Test title";
    // These three calls change only the image in memory; writeMetadata puts them in the file.
    image->setExifData(exif);
    image->setIptcData(iptc);
    image->setXmpData(xmp);
    image->writeMetadata();
    return path;
}

QString svg(const QString& path, bool explicitSize, int width, int height) {
    makeFolder(path);
    const QString size =
        explicitSize ? u"width=\"%1\" height=\"%2\" "_s.arg(width).arg(height) : QString();
    // Each arg() fills the lowest place marker left, so the order of the calls must follow the
    // numbers. %5 is both the circle's centre height and its radius: at 120x60 the circle sits at
    // (60, 30) with radius 30 and touches the top and bottom edges.
    const QString text = uR"(<svg xmlns="http://www.w3.org/2000/svg" %1viewBox="0 0 %2 %3">)"
                         uR"(<rect x="0" y="0" width="%2" height="%3" fill="#2060c0"/>)"
                         uR"(<circle cx="%4" cy="%5" r="%5" fill="#ffcc00"/></svg>)"_s.arg(size)
                             .arg(width)
                             .arg(height)
                             .arg(width / 2)
                             .arg(height / 2);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

QString heic(const QString& path, const QImage& source) {
    makeFolder(path);
    heif_encoder* encoder = nullptr;
    heif_context* context = heif_context_alloc();
    // Asking for the encoder is the test for HEVC support, so a library without one gives an empty
    // path and no test failure.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // libheif may pad its rows, and so may QImage, so rows are copied one by one: 64 pixels are
    // 192 bytes, while the next row starts a whole stride further on.
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
    // The profile is passed on as it is, without converting the pixels; an image without a colour
    // space gets none.
    if (source.colorSpace().isValid()) {
        const QByteArray icc = source.colorSpace().iccProfile();
        heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
    }
    heif_encoder_set_lossy_quality(encoder, 90);
    // The file is written only after encoding succeeded. The result is kept in a flag so that the
    // image, encoder and context are released on both outcomes.
    const bool encoded =
        heif_context_encode_image(context, image, encoder, nullptr, nullptr).code ==
            heif_error_Ok &&
        heif_context_write_to_file(context, QFile::encodeName(path).constData()).code ==
            heif_error_Ok;
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return encoded ? path : QString();
}

// The two comparisons form an index from 0 to 3: the bottom left pixel gives 1 * 2 + 0 = 2, blue.
// With odd sizes the right and bottom quarters are one pixel larger.
QImage quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return image;
}

void setOrientation(const QString& path, int orientation) {
    auto image = openForReading(path);
    ASSERT_TRUE(image);
    // Starts from a copy of the existing EXIF data, so the other tags survive.
    Exiv2::ExifData exif = image->exifData();
    // The 16-bit type makes it a SHORT, the type EXIF defines for this tag.
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    image->setExifData(exif);
    image->writeMetadata();
}

// Only the tag says how to turn the picture: the pixels are stored exactly as given, and a reader
// that ignores the tag shows them unturned.
QString orientedTiff(const QString& path, const QImage& source, int orientation) {
    makeFolder(path);
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    EXPECT_TRUE(tiff);
    if (!tiff)
        return path;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(orientation));
    // The whole picture is one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rgb.height()));
    // libtiff takes a non-const buffer, hence the cast; it reads width * 3 bytes, so any padding
    // at the end of a QImage row is left out.
    for (int y = 0; y < rgb.height(); ++y)
        TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0);
    TIFFClose(tiff);
    return path;
}

QImage viewed(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Off by default in QImageReader; without it the stored pixels would come back unturned.
    reader.setAutoTransform(true);
    return reader.read();
}

QList<QColor> quarterColours(const QImage& image) {
    QList<QColor> colours;
    // Samples at one and three quarters, well away from the borders where lossy formats blend
    // colours: for 120x80 these are (30, 20), (90, 20), (30, 60) and (90, 60).
    for (const int row : {1, 3})
        for (const int column : {1, 3})
            colours << image.pixelColor(image.width() * column / 4, image.height() * row / 4);
    return colours;
}

// A DNG is a TIFF with extra tags, so libtiff can write it directly. The tags have to be set
// before the first scanline, because they decide how the rows are laid out.
QString dng(const QString& path, int width, int height) {
    makeFolder(path);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    EXPECT_TRUE(tiff);
    if (!tiff)
        return path;
    static const uint8_t version[4] = {1, 4, 0, 0};
    // An identity matrix and a neutral of 1, 1, 1 favour no channel over another.
    static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const float neutral[3] = {1, 1, 1};
    constexpr uint16_t linearRaw = 34892;
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, linearRaw);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_MAKE, "Ovalith");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Test");
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tiff, TIFFTAG_DNGBACKWARDVERSION, version);
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Ovalith Test");
    // The matrix and the neutral are tags of variable length, so libtiff needs the element count
    // before the pointer; a wrong count would make it read past the array.
    TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, identity);
    TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
    TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    // Three samples per pixel; the one buffer is refilled for each row.
    std::vector<uint16_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Spreads the column over the 16-bit range: at a width of 120, x = 60 gives 32767. The
            // product fits an int for widths up to 32768.
            row[size_t(x) * 3] = uint16_t(65535 * x / width);
            row[size_t(x) * 3 + 1] = uint16_t(65535 * y / height);
            row[size_t(x) * 3 + 2] = 30000;
        }
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return path;
}

// An unreadable file and an absent key both give an empty string. A key name that Exiv2 rejects
// throws from the ExifKey constructor, outside the catch in openForReading.
std::string exifValue(const QString& path, const std::string& key) {
    auto image = openForReading(path);
    if (!image)
        return {};
    const auto it = image->exifData().findKey(Exiv2::ExifKey(key));
    return it == image->exifData().end() ? std::string() : it->toString();
}

std::string iptcValue(const QString& path, const std::string& key) {
    auto image = openForReading(path);
    if (!image)
        return {};
    const auto it = image->iptcData().findKey(Exiv2::IptcKey(key));
    return it == image->iptcData().end() ? std::string() : it->toString();
}

std::string xmpValue(const QString& path, const std::string& key) {
    auto image = openForReading(path);
    if (!image)
        return {};
    const auto it = image->xmpData().findKey(Exiv2::XmpKey(key));
    return it == image->xmpData().end() ? std::string() : it->toString();
}

// One entry of any of the three kinds is enough. An unreadable file gives false as well, so check
// separately that the file can be read.
bool hasAnyMetadata(const QString& path) {
    auto image = openForReading(path);
    return image &&
           (!image->exifData().empty() || !image->iptcData().empty() || !image->xmpData().empty());
}

QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    // Looks at the bytes and not the extension, so a PNG named .jpg is reported as png.
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

// Decodes the whole image instead of trusting the header, so a file that can't be decoded gives
// 0x0. Orientation isn't applied: this is the stored size.
QSize pixelSize(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read().size();
}

int tiffCompression(const QString& path) {
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return -1;
    // TIFFGetField writes through an untyped pointer, so the variable must have exactly the 16
    // bits of this tag.
    uint16_t compression = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tiff);
    return compression;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

CoderTarget coderTarget(const QString& input, ImageQuality quality, ImageFormat format,
                        ImageDimension dimension) {
    const QFileInfo info(input);
    // The lower-cased suffix stays for formats not listed below: "shot.PNG" becomes
    // "shot_result.png".
    QString extension = info.suffix().toLower();
    if (format == ImageFormat::jpg)
        extension = u"jpg"_s;
    else if (format == ImageFormat::png)
        extension = u"png"_s;
    else if (format == ImageFormat::webp)
        extension = u"webp"_s;
    // completeBaseName drops only the last suffix, so "a.b.png" as webp becomes "a.b_result.webp".
    return {input, info.absolutePath() + u'/' + info.completeBaseName() + u"_result."_s + extension,
            ImageOutput{quality, format, dimension}};
}

} // namespace ImageSamples
