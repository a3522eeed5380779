/*
 * Runs the TIFF step on generated images and checks the compression it chose, the pixels, the size
 * and the error messages. The compression tag is compared with libtiff's constants, and the pixels
 * are read back through Qt. Colour images are expected in Deflate and two-colour ones in CCITT
 * Group 4, both lossless, so pixels are compared exactly when the size is unchanged. The last test
 * also covers WebPCoder, which has to report an oversized image in the same words.
 */
#include "support/ImageSamples.h"

#include "codecs/TIFFProcessor.h"
#include "codecs/WebPCoder.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The target size is worked out from the input file first, so targetSize also runs on unreadable
// files, and the error must still come from process. The job's quality is not passed on: the
// values the tests give do not affect the encoding.
std::optional<QString> process(const ImageSamples::CoderTarget& target) {
    return TIFFProcessor::process(
        target.input, target.output,
        TIFFProcessor::targetSize(target.input, target.image.imageDimension));
}

// Draws a checkerboard of 4 × 4 squares: (0, 0) is black, (4, 0) white and (4, 4) black again. The
// image is RGB32 although it holds just two colours, so its format does not give that away.
QImage blackAndWhite(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}
} // namespace

// A colour TIFF comes back losslessly compressed: the same pixels, fewer bytes than the
// uncompressed input.
TEST(TIFFProcessor, ColourImageIsRewrittenLosslesslyCompressedAtItsOwnSize) {
    const QImage source = ImageSamples::gradient(120, 80, false);
    const QString in = ImageSamples::write(TestEnvironment::path(u"scan.tif"_s), source);
    // The size comparison below means something only if the input starts out uncompressed.
    ASSERT_EQ(ImageSamples::tiffCompression(in), COMPRESSION_NONE);
    const auto job = ImageSamples::coderTarget(in, ImageQuality::good, ImageFormat::same);
    ASSERT_EQ(process(job), std::nullopt);
    const QString out = job.output;
    EXPECT_TRUE(out.endsWith(u".tif"_s)) << out.toStdString();
    EXPECT_EQ(ImageSamples::tiffCompression(out), COMPRESSION_ADOBE_DEFLATE);
    // At 3 bytes a pixel the input holds 120 × 80 × 3 = 28,800 bytes of pixels, so the result must
    // stay under roughly 14,400.
    EXPECT_LT(QFileInfo(out).size(), QFileInfo(in).size() / 2);
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one.
    const QImage result = QImageReader(out).read().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(result, source.convertToFormat(QImage::Format_RGB888));
}

TEST(TIFFProcessor, BlackAndWhiteImageUsesGroup4) {
    const QImage source = blackAndWhite(64, 40);
    const QString in = ImageSamples::write(TestEnvironment::path(u"fax.tif"_s), source);
    const auto job = ImageSamples::coderTarget(in, ImageQuality::highest, ImageFormat::same);
    ASSERT_EQ(process(job), std::nullopt);
    const QString out = job.output;
    EXPECT_EQ(ImageSamples::tiffCompression(out), COMPRESSION_CCITTFAX4);
    // Group 4 stores one bit per pixel, so the decoded image is converted to the source's format
    // before comparing.
    EXPECT_EQ(QImageReader(out).read().convertToFormat(QImage::Format_RGB32), source);
}

TEST(TIFFProcessor, ResizesAndKeepsTransparency) {
    const QString in = ImageSamples::write(TestEnvironment::path(u"alpha.tif"_s),
                                           ImageSamples::gradient(80, 40, true));
    const auto job =
        ImageSamples::coderTarget(in, ImageQuality::good, ImageFormat::same, ImageDimension::half);
    ASSERT_EQ(process(job), std::nullopt);
    const QImage result = QImageReader(job.output).read();
    EXPECT_EQ(result.size(), QSize(40, 20));
    EXPECT_TRUE(result.hasAlphaChannel());
    // The left edge is checked against a bound and not for zero, since scaling may blend in
    // neighbouring columns; column 39 is the last of the 40.
    EXPECT_LT(result.pixelColor(0, 5).alpha(), 32);
    EXPECT_EQ(result.pixelColor(39, 5).alpha(), 255);
}

TEST(TIFFProcessor, UndecodableInputAndUnwritableOutput) {
    const QString garbage = MediaFixtures::textFile(TestEnvironment::path(u"bad.tif"_s));
    EXPECT_EQ(process(ImageSamples::coderTarget(garbage, ImageQuality::good, ImageFormat::same)),
              u"Failed to initialize TIFF"_s);
    // A file of no bytes gets the same message as one with the wrong content.
    const QString empty = MediaFixtures::emptyFile(TestEnvironment::path(u"empty.tif"_s));
    EXPECT_EQ(process(ImageSamples::coderTarget(empty, ImageQuality::good, ImageFormat::same)),
              u"Failed to initialize TIFF"_s);

    const QString in = ImageSamples::write(TestEnvironment::path(u"in/ok.tif"_s),
                                           ImageSamples::gradient(8, 8, false));
    const QString blocker = MediaFixtures::textFile(TestEnvironment::path(u"blocker"_s));
    auto job = ImageSamples::coderTarget(in, ImageQuality::good, ImageFormat::same);
    job.output = blocker + u"/out/ok.tif"_s; // no folder there
    const auto message = process(job);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEmpty());
    // The input is readable, so the message has to describe the failed write.
    EXPECT_FALSE(message->startsWith(u"Failed to initialize"_s));
}

// An image larger than the reader may allocate said "Failed to initialize TIFF" (and "Failed
// to load image" on the way to WebP): the message now says it is too large, with its size and
// the limit.
TEST(TIFFProcessor, AnImageTooLargeToReadIsSaidToBe) {
    const QString tif =
        ImageSamples::write(TestEnvironment::path(u"big.tif"_s), blackAndWhite(1200, 1000));
    const QString png =
        ImageSamples::write(TestEnvironment::path(u"big.png"_s), blackAndWhite(1200, 1000));
    // The limit belongs to the whole process, so it is saved here and put back before the first
    // check. No assertion may come between, since its early return would leave 2 MB in force for
    // later tests.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(2); // MB; the pictures need 4.6 MB
    const auto tiffJob = ImageSamples::coderTarget(tif, ImageQuality::good, ImageFormat::same);
    const auto webpJob = ImageSamples::coderTarget(png, ImageQuality::good, ImageFormat::webp);
    const auto tiffError = process(tiffJob);
    const auto webpError =
        WebPCoder::encode(png, webpJob.output, ImageQuality::good, ImageDimension::same);
    QImageReader::setAllocationLimit(limit);
    // The size is rounded to whole megabytes: 1200 × 1000 × 4 = 4,800,000 bytes is about 4.6 MB,
    // reported as 5.
    const QString expected = u"The image is too large to read: 1200 × 1000 pixels need 5 MB, and "
                             "the image reader's limit is 2 MB"_s;
    EXPECT_EQ(tiffError, expected);
    EXPECT_EQ(webpError, expected);
}
