/*
 * Runs the SVG step on small drawings: rendering to PNG or JPEG, copying SVG to SVG, and failing
 * with a message. Most tests get a job from ImageSamples::coderTarget, which holds the input, the
 * output path and the settings, pass it to the local process helper and inspect the file at the
 * output path. An empty optional means success and a string is the reason for failure. The last
 * test starts the built ovalith program instead, because it needs a process whose environment
 * names no display.
 */
#include "support/ImageSamples.h"

#include "codecs/SVGProcessor.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Uses the job's output path as it stands, so a test can point it elsewhere after coderTarget has
// filled it in.
std::optional<QString> process(const ImageSamples::CoderTarget& target) {
    return SVGProcessor::process(target.input, target.output, target.image.imageQuality,
                                 target.image.imageFormat, target.image.imageDimension);
}
} // namespace

TEST(SVGProcessor, RendersAtTheStatedOrTheDocumentSize) {
    const QString sized = ImageSamples::svg(TestEnvironment::path(u"sized.svg"_s), true, 120, 60);
    const QString unsized =
        ImageSamples::svg(TestEnvironment::path(u"unsized.svg"_s), false, 200, 100);
    // The dimension scales each side, not the area: a quarter of 200 × 100 is 50 × 25.
    const struct {
        QString input;
        ImageFormat format;
        ImageDimension dimension;
        QByteArray expectedFormat;
        QSize expectedSize;
    } cases[] = {
        {sized, ImageFormat::jpg, ImageDimension::half, "jpeg", {60, 30}},
        {sized, ImageFormat::png, ImageDimension::same, "png", {120, 60}},
        {unsized, ImageFormat::png, ImageDimension::half, "png", {100, 50}},
        {unsized, ImageFormat::jpg, ImageDimension::oneQuarter, "jpeg", {50, 25}},
    };
    for (const auto& c : cases) {
        const auto job =
            ImageSamples::coderTarget(c.input, ImageQuality::high, c.format, c.dimension);
        const QString out = job.output;
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(process(job), std::nullopt);
        EXPECT_EQ(ImageSamples::formatOf(out), c.expectedFormat);
        EXPECT_EQ(ImageSamples::pixelSize(out), c.expectedSize);
        QFile::remove(out);
    }
}

TEST(SVGProcessor, PngKeepsTransparencyAndJpegIsPaintedOnWhite) {
    const QString path = TestEnvironment::path(u"dot.svg"_s);
    MediaFixtures::textFile(path,
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" )"
                            R"(height="40"><circle cx="20" cy="20" r="10" fill="red"/></svg>)");
    const auto png = ImageSamples::coderTarget(path, ImageQuality::good, ImageFormat::png);
    ASSERT_EQ(process(png), std::nullopt);
    const QImage pngImage = QImageReader(png.output).read();
    // The circle spans 10 to 30 on both axes, so (1, 1) is bare background and (20, 20) is its
    // centre.
    EXPECT_EQ(pngImage.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(pngImage.pixelColor(20, 20), QColor(Qt::red));

    const auto jpg = ImageSamples::coderTarget(path, ImageQuality::good, ImageFormat::jpg);
    ASSERT_EQ(process(jpg), std::nullopt);
    const QImage jpgImage = QImageReader(jpg.output).read();
    // JPEG has no alpha, so the corner shows what was painted beneath the drawing. The bound is
    // below 255 because lossy coding can shift white a little.
    EXPECT_GT(jpgImage.pixelColor(1, 1).lightness(), 240);
}

TEST(SVGProcessor, SameFormatCopiesByteForByteWhateverTheSize) {
    const QString in = ImageSamples::svg(TestEnvironment::path(u"logo.svg"_s), true);
    // Medium quality and a quarter size would both matter to a rendered picture; here neither may
    // touch the copy.
    const auto job = ImageSamples::coderTarget(in, ImageQuality::medium, ImageFormat::same,
                                               ImageDimension::oneQuarter);
    EXPECT_EQ(process(job), std::nullopt);
    EXPECT_TRUE(job.output.endsWith(u".svg"_s));
    EXPECT_EQ(ImageSamples::readAll(job.output), ImageSamples::readAll(in));
}

TEST(SVGProcessor, TextThatIsNotSvgIsRefusedWhateverTheFormat) {
    const QString in = MediaFixtures::textFile(TestEnvironment::path(u"fake.svg"_s), "hello\n");
    // The same format is included because a plain byte copy of this text would succeed: the
    // content has to be checked before copying too.
    for (ImageFormat format : {ImageFormat::same, ImageFormat::jpg, ImageFormat::png}) {
        const auto job = ImageSamples::coderTarget(in, ImageQuality::good, format);
        EXPECT_EQ(process(job), u"Failed to initialize SVG"_s);
        EXPECT_FALSE(QFileInfo::exists(job.output));
    }
}

TEST(SVGProcessor, WriteFailuresReportTheBareDescription) {
    const QString in = ImageSamples::svg(TestEnvironment::path(u"in/logo.svg"_s), true);
    const QString blocker = MediaFixtures::textFile(TestEnvironment::path(u"blocker"_s));
    for (ImageFormat format : {ImageFormat::same, ImageFormat::jpg, ImageFormat::png}) {
        auto job = ImageSamples::coderTarget(in, ImageQuality::good, format);
        // The blocker is a regular file, so no folder can be made beneath it, whatever permissions
        // the tests run with.
        job.output = blocker + u"/out/"_s + QFileInfo(job.output).fileName(); // no folder there
        const auto message = process(job);
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->isEmpty());
        // Also rules out "Failed to initialize SVG", so the message has to come from the write and
        // not from reading the input.
        EXPECT_FALSE(message->startsWith(u"Failed"_s)) << message->toStdString();
    }
}

// The PNG made from a drawing is compressed: far smaller than the same pixels stored plainly.
TEST(SVGProcessor, PngResultIsCompressed) {
    const QString in = ImageSamples::svg(TestEnvironment::path(u"big.svg"_s), true, 400, 200);
    for (const ImageQuality quality : {ImageQuality::highest, ImageQuality::medium}) {
        const auto job = ImageSamples::coderTarget(in, quality, ImageFormat::png);
        ASSERT_EQ(process(job), std::nullopt);
        const QString out = job.output;
        // The yardstick is the result's own pixels, decoded and written again to memory, so
        // differences in rendering cannot affect the comparison.
        QByteArray stored;
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter plain(&buffer, "png");
        plain.setCompression(0);
        ASSERT_TRUE(plain.write(QImageReader(out).read()));
        // At 4 bytes a pixel, 400 × 200 takes about 320,000 bytes when stored, so the result has
        // to stay under about 32,000.
        EXPECT_LT(QFileInfo(out).size() * 10, stored.size()) << out.toStdString();
        // Both passes render the same input to PNG; without this the second could end up measuring
        // the first one's file.
        QFile::remove(out);
    }
}

namespace {
// The blue rectangle covers the whole canvas, so a near-white pixel in the result can only come
// from the letters. The file is closed on return, which flushes it before another process reads
// it.
QString drawingWithText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="60">)"
               R"(<rect width="160" height="60" fill="#2060c0"/>)"
               R"(<text x="8" y="40" font-family="sans-serif" font-size="28" fill="white">)"
               R"(Hello</text></svg>)");
    return path;
}
} // namespace

// Drawings with text render in the command-line program without any desktop session: no
// display, no Qt platform chosen. Qt's own SVG reader would abort the whole process there.
TEST(SVGProcessor, TextRendersInTheCommandLineWithoutADisplay) {
    const QString folder = TestEnvironment::path(u"headless"_s);
    QDir().mkpath(folder);
    for (const char16_t* format : {u"webp", u"png", u"jpg"}) {
        const QString input =
            drawingWithText(folder + u"/label-"_s + QString::fromUtf16(format) + u".svg"_s);
        QProcess process;
        // Hides the helper of the same name within this loop. The variables are removed from the
        // child's copy of the environment only; the test process keeps its own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(TestEnvironment::buildDir() + u"/ovalith"_s,
                      {u"compress"_s, u"--set"_s,
                       u"outputImageFormat="_s + QString::fromUtf16(format), input});
        ASSERT_TRUE(process.waitForFinished(120000));
        // Attaches the program's error output to every failure reported in the rest of this pass.
        SCOPED_TRACE(process.readAllStandardError().toStdString());
        // Tells an abort from an ordinary error exit; the exit code means something only after a
        // normal exit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
        const QString output =
            folder + u"/label-"_s + QString::fromUtf16(format) + u'.' + QString::fromUtf16(format);
        const QImage result = QImageReader(output).read();
        EXPECT_EQ(result.size(), QSize(160, 60)) << output.toStdString();
        // the white letters are drawn: some pixels are near white
        bool lettersDrawn = false;
        // The background #2060c0 has a qGray of (32·11 + 96·16 + 192·5) / 32 = 89 and white has
        // 255, so 200 separates them even with smoothed edges or JPEG noise. The scan stops at the
        // first match.
        for (int x = 0; x < result.width() && !lettersDrawn; ++x)
            for (int y = 0; y < result.height() && !lettersDrawn; ++y)
                lettersDrawn = qGray(result.pixel(x, y)) > 200;
        EXPECT_TRUE(lettersDrawn) << output.toStdString();
    }
}
