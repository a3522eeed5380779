/*
 * Checks that copying properties from one image file into a finished result changes its metadata
 * and leaves its pixels alone. The tests build their files in the test folder, run the copy steps
 * on the result on disk and read the properties back from it. A copy step returns an optional
 * error, so EXPECT_FALSE on the call is the check for success. The steps change the result in
 * place, which is why pixels or bytes to compare are taken before the first copy.
 */
#include "support/ImageSamples.h"

#include "codecs/ImageMetadata.h"
#include "codecs/WebPCoder.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
QImage decoded(const QString& path) {
    return QImageReader(path).read();
}

// Checks EXIF only, so it holds for JPEG, PNG and WebP results alike; captions are compared by the
// tests themselves. The latitude is three fractions for degrees, minutes and seconds: 48/1 51/1
// 24/1 is 48° 51′ 24″.
void expectCarried(const QString& out) {
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Image.Make"), "Ovalith Test Camera");
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Photo.DateTimeOriginal"), "2024:05:06 07:08:09");
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.GPSInfo.GPSLatitude"), "48/1 51/1 24/1");
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.GPSInfo.GPSLongitudeRef"), "E");
}
} // namespace

TEST(ImageMetadata, CarriesEveryGroupIntoAJpegWithoutReencodingIt) {
    const QString in = ImageSamples::jpegWithMetadata(TestEnvironment::path(u"in.jpg"_s), 120, 80);
    // At 60 × 40 the result differs from the 120 × 80 input, so size tags that kept the input's
    // values would fail the checks below.
    const QString out = ImageSamples::write(TestEnvironment::path(u"out.jpg"_s),
                                            ImageSamples::gradient(60, 40, false), 50);
    const QImage before = decoded(out);

    EXPECT_FALSE(ImageMetadata::copyExif(in, out));
    EXPECT_FALSE(ImageMetadata::copyIptc(in, out));

    expectCarried(out);
    EXPECT_EQ(ImageSamples::iptcValue(out, "Iptc.Application2.Caption"), "A caption for the test");
    // No separate XMP step is called: the title has to arrive through one of the two copies above.
    EXPECT_EQ(ImageSamples::xmpValue(out, "Xmp.dc.title"), "lang=\"x-default\" Test title");
    // The copied size tags are restated for the smaller result.
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Photo.PixelXDimension"), "60");
    EXPECT_EQ(ImageSamples::exifValue(out, "Exif.Photo.PixelYDimension"), "40");
    EXPECT_EQ(decoded(out), before); // a lossy result decoded and encoded again would differ
}

TEST(ImageMetadata, CarriesPropertiesIntoPngAndWebPResults) {
    const QString in = ImageSamples::jpegWithMetadata(TestEnvironment::path(u"in.jpg"_s));
    const QString png = ImageSamples::write(TestEnvironment::path(u"out.png"_s),
                                            ImageSamples::gradient(30, 20, true));
    const QString webp = TestEnvironment::path(u"out.webp"_s);
    // An assertion, because the rest of the test needs this file to exist.
    ASSERT_FALSE(WebPCoder::encode(in, webp, ImageQuality::good, ImageDimension::same));
    const QImage pngBefore = decoded(png);
    const QImage webpBefore = decoded(webp);

    for (const QString& out : {png, webp}) {
        SCOPED_TRACE(out.toStdString());
        EXPECT_FALSE(ImageMetadata::copyExif(in, out));
        EXPECT_FALSE(ImageMetadata::copyIptc(in, out));
        expectCarried(out);
    }
    EXPECT_EQ(ImageSamples::iptcValue(png, "Iptc.Application2.Caption"), "A caption for the test");
    EXPECT_EQ(decoded(png), pngBefore);
    EXPECT_EQ(decoded(webp), webpBefore);
    // The copies rewrote the file, so its content is checked to be WebP still.
    EXPECT_EQ(ImageSamples::formatOf(webp), "webp");
}

TEST(ImageMetadata, IptcStepLeavesTheResultsOwnGroupWhenTheInputHasNone) {
    const QString plain = ImageSamples::write(TestEnvironment::path(u"plain.jpg"_s),
                                              ImageSamples::gradient(20, 20, false));
    const QString out = ImageSamples::jpegWithMetadata(TestEnvironment::path(u"out.jpg"_s));
    // An input without IPTC counts as success, not as an error, and must not clear the caption
    // that the result already has.
    EXPECT_FALSE(ImageMetadata::copyIptc(plain, out));
    EXPECT_EQ(ImageSamples::iptcValue(out, "Iptc.Application2.Caption"), "A caption for the test");
}

TEST(ImageMetadata, ErrorsCarryTheirDomainCodeAndDescription) {
    const QString in = ImageSamples::jpegWithMetadata(TestEnvironment::path(u"in.jpg"_s));
    const QString missing = TestEnvironment::path(u"missing.jpg"_s);
    // Exiv2 reads BMP files but cannot write properties into them.
    const QString bmp = ImageSamples::write(TestEnvironment::path(u"out.bmp"_s),
                                            ImageSamples::gradient(10, 10, false));
    const QByteArray bmpBefore = ImageSamples::readAll(bmp);

    // The five copies run here, in order, while the array is initialised. The loop only compares
    // their errors, and the checks after it see the files as all five attempts left them.
    const struct {
        std::optional<MetadataError> error;
        const char16_t* domain;
        int code;
        const char16_t* description;
    } cases[] = {
        {ImageMetadata::copyExif(in, missing), u"com.example.EXIFCopy", 1,
         u"Unable to create image sources."},
        {ImageMetadata::copyExif(missing, bmp), u"com.example.EXIFCopy", 1,
         u"Unable to create image sources."},
        {ImageMetadata::copyExif(in, bmp), u"com.example.EXIFCopy", 2,
         u"Unable to create image destination."},
        {ImageMetadata::copyIptc(in, missing), u"com.example.IPTCCopy", 1,
         u"Unable to create image sources"},
        {ImageMetadata::copyIptc(in, bmp), u"com.example.IPTCCopy", 3,
         u"Unable to create image destination"},
    };
    for (const auto& c : cases) {
        // Stops the test on an empty optional, which the lines below would otherwise dereference.
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->domain, QStringView(c.domain));
        EXPECT_EQ(c.error->code, c.code);
        // The match is exact, down to the full stop that ends the EXIF descriptions and is absent
        // from the IPTC ones.
        EXPECT_EQ(c.error->description, QStringView(c.description));
    }
    // A refused copy leaves the destination byte for byte as it was, and a destination that does
    // not exist is not created.
    EXPECT_EQ(ImageSamples::readAll(bmp), bmpBefore);
    EXPECT_FALSE(QFileInfo::exists(missing));
}
