/*
 * Runs WebPCoder::encode on images written for the purpose and inspects the resulting file by
 * format, size in pixels, first chunk, alpha and length in bytes. The call returns an optional
 * message: std::nullopt means success, and text says which stage failed. The failure test goes
 * through loading, encoding and writing in turn, each with an input or output path that makes just
 * that stage fail.
 */
#include "support/ImageSamples.h"

#include "codecs/WebPCoder.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A path that cannot be written: its folder is a regular file.
QString unwritablePath(const QString& name) {
    // A folder without write permission would not stop a test run as root, but no account can
    // create a file beneath a regular file.
    const QString blocker = MediaFixtures::textFile(TestEnvironment::path(u"blocker"_s));
    return blocker + u"/"_s + name;
}
} // namespace

TEST(WebPCoder, HalvesAJpegIntoALossyWebP) {
    const QString in = ImageSamples::write(TestEnvironment::path(u"photo.jpg"_s),
                                           ImageSamples::gradient(200, 150, false), 95);
    const QString out = TestEnvironment::path(u"photo.webp"_s);
    EXPECT_EQ(WebPCoder::encode(in, out, ImageQuality::highest, ImageDimension::half),
              std::nullopt);
    EXPECT_EQ(ImageSamples::formatOf(out), "webp");
    EXPECT_EQ(ImageSamples::pixelSize(out), QSize(100, 75));
    // A WebP file starts with "RIFF", a four-byte size and "WEBP", so the name of the first chunk
    // is at bytes 12 to 15. Lossless data would show "VP8L" there and the extended layout "VP8X".
    const QByteArray data = ImageSamples::readAll(out);
    EXPECT_EQ(data.mid(12, 4), "VP8 "); // lossy, no alpha chunk
}

TEST(WebPCoder, QualityFollowsTheChoice) {
    const QString in = ImageSamples::write(TestEnvironment::path(u"photo.png"_s),
                                           ImageSamples::gradient(160, 120, false));
    const QString best = TestEnvironment::path(u"best.webp"_s);
    const QString least = TestEnvironment::path(u"least.webp"_s);
    ASSERT_EQ(WebPCoder::encode(in, best, ImageQuality::highest, ImageDimension::same),
              std::nullopt);
    ASSERT_EQ(WebPCoder::encode(in, least, ImageQuality::medium, ImageDimension::same),
              std::nullopt);
    // Comparing the two sizes avoids tying the test to exact byte counts of the encoder. If the
    // quality were ignored, both files would come out equal and this would fail.
    EXPECT_GT(QFileInfo(best).size(), QFileInfo(least).size());
    EXPECT_EQ(ImageSamples::pixelSize(least), QSize(160, 120));
}

TEST(WebPCoder, TransparencySurvives) {
    const QString in = ImageSamples::write(TestEnvironment::path(u"alpha.png"_s),
                                           ImageSamples::gradient(64, 32, true));
    const QString out = TestEnvironment::path(u"alpha.webp"_s);
    ASSERT_EQ(WebPCoder::encode(in, out, ImageQuality::good, ImageDimension::same), std::nullopt);
    const QImage result = QImageReader(out).read();
    ASSERT_FALSE(result.isNull());
    EXPECT_TRUE(result.hasAlphaChannel());
    // An image flattened onto a background would read 255 here too. The nearly clear edge gets
    // some leeway, up to 15, while the opaque side must be exact.
    EXPECT_LT(result.pixelColor(0, 10).alpha(), 16);
    EXPECT_EQ(result.pixelColor(60, 10).alpha(), 255);
}

TEST(WebPCoder, Failures) {
    const QString notAnImage = MediaFixtures::textFile(TestEnvironment::path(u"notes.webp"_s));
    EXPECT_EQ(WebPCoder::encode(notAnImage, TestEnvironment::path(u"a.webp"_s), ImageQuality::good,
                                ImageDimension::same),
              u"Failed to load image"_s);

    // libwebp refuses sides longer than 16383 pixels.
    const QString tooWide = ImageSamples::write(TestEnvironment::path(u"wide.png"_s),
                                                ImageSamples::gradient(16384, 2, false));
    const QString tooWideOut = TestEnvironment::path(u"wide.webp"_s);
    EXPECT_EQ(WebPCoder::encode(tooWide, tooWideOut, ImageQuality::good, ImageDimension::same),
              u"Failed to encode WebP image: it would be 16384 × 2 pixels, and WebP holds at most "
              "16383 pixels a side; choose a smaller size, or JPG or PNG"_s);
    // A refused encode must leave nothing at the output path, not even an empty file.
    EXPECT_FALSE(QFileInfo::exists(tooWideOut));

    // A small valid picture gets past loading and encoding, so the failure can only come from
    // writing.
    const QString in = ImageSamples::write(TestEnvironment::path(u"ok.png"_s),
                                           ImageSamples::gradient(16, 16, false));
    const auto message = WebPCoder::encode(in, unwritablePath(u"ok.webp"_s), ImageQuality::good,
                                           ImageDimension::same);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(u"Failed to write WebP image: "_s)) << message->toStdString();
    // The rest of the message may differ between systems, so the test asks only that something
    // follows the prefix.
    EXPECT_GT(message->size(), QString(u"Failed to write WebP image: "_s).size());
}
