#include "support/ImageSamples.h"

#include "codecs/JpegCoder.h"
#include "codecs/LumaSsim.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a JPEG's frame header says: whether it is progressive, and each component's sampling.
struct Frame {
    bool progressive = false;
    QList<QPair<int, int>> sampling; // horizontal and vertical factor per component
};

Frame frameOf(const QByteArray& data) {
    Frame frame;
    qsizetype at = 2; // after the start-of-image marker
    while (at + 4 <= data.size() && uchar(data[at]) == 0xFF) {
        const uchar marker = uchar(data[at + 1]);
        const int length = uchar(data[at + 2]) << 8 | uchar(data[at + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            frame.progressive = marker == 0xC2;
            const int components = uchar(data[at + 9]);
            for (int i = 0; i < components; ++i) {
                const uchar factors = uchar(data[at + 11 + 3 * i]);
                frame.sampling.append({factors >> 4, factors & 15});
            }
            return frame;
        }
        at += 2 + length;
    }
    return frame;
}

// Smooth colour fields with fine grain, as a photograph has.
QImage photoLike(int width, int height) {
    QImage image =
        ImageSamples::gradient(width, height, false).convertToFormat(QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(17)) - 8;
            const QRgb p = row[x];
            row[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

// Thin coloured lines and text on white: halving the chroma would smear them.
QImage drawing(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < width; x += 6) {
        painter.setPen(QPen(x % 12 ? Qt::red : Qt::blue, 1));
        painter.drawLine(x, 0, x, height);
    }
    return image;
}

QString unwritablePath(const QString& name) {
    const QString blocker = MediaFixtures::textFile(TestEnvironment::path(u"blocker"_s));
    return blocker + u"/"_s + name;
}

} // namespace

TEST(JpegCoder, ProgressiveWithChromaChosenByContent) {
    QImage gray(64, 48, QImage::Format_Grayscale8);
    gray.fill(120);
    const struct {
        const char* what;
        QImage image;
        ImageQuality quality;
        QList<QPair<int, int>> sampling;
    } cases[] = {
        {"photo", photoLike(96, 64), ImageQuality::highest, {{2, 2}, {1, 1}, {1, 1}}},
        {"noise", ImageSamples::noise(96, 64), ImageQuality::highest, {{2, 2}, {1, 1}, {1, 1}}},
        {"drawing", drawing(96, 64), ImageQuality::highest, {{1, 1}, {1, 1}, {1, 1}}},
        {"drawing", drawing(96, 64), ImageQuality::high, {{1, 1}, {1, 1}, {1, 1}}},
        {"drawing", drawing(96, 64), ImageQuality::medium, {{2, 2}, {1, 1}, {1, 1}}},
        {"grey", gray, ImageQuality::good, {{1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray data =
            JpegCoder::encodeImage(c.image, JpegCoder::settingsFor(c.image, c.quality));
        ASSERT_FALSE(data.isEmpty());
        const Frame frame = frameOf(data);
        EXPECT_TRUE(frame.progressive);
        EXPECT_EQ(frame.sampling, c.sampling);
        const QImage decoded = QImage::fromData(data, "JPEG");
        EXPECT_EQ(decoded.size(), c.image.size());
    }
}

// The encoder alone, as a search for a size calls it: each quality step changes the result,
// and a higher quality keeps more of the picture.
TEST(JpegCoder, QualityMovesSizeAndSimilarity) {
    const QImage image = photoLike(160, 120);
    qsizetype previousBytes = 0;
    double previousSsim = 0;
    for (int quality : {20, 40, 60, 80, 95}) {
        SCOPED_TRACE(quality);
        JpegCoder::Settings settings;
        settings.quality = settings.chromaQuality = quality;
        const QByteArray data = JpegCoder::encodeImage(image, settings);
        const auto ssim = LumaSsim::compare(image, QImage::fromData(data, "JPEG"));
        ASSERT_TRUE(ssim);
        EXPECT_GT(data.size(), previousBytes);
        EXPECT_GT(*ssim, previousSsim);
        previousBytes = data.size();
        previousSsim = *ssim;
    }
    EXPECT_GT(previousSsim, 0.95);
    EXPECT_EQ(LumaSsim::compare(image, image), 1.0);
}

TEST(JpegCoder, KeepsTheColourProfile) {
    QImage image = photoLike(48, 32);
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QImage decoded =
        QImage::fromData(JpegCoder::encodeImage(image, JpegCoder::Settings{}), "JPEG");
    ASSERT_TRUE(decoded.colorSpace().isValid());
    EXPECT_EQ(decoded.colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
}

// The dead zone beats libjpeg's own rounding: for the luma SSIM of each result with it, plain
// rounding at any quality needs more bytes.
TEST(JpegCoder, TheDeadZoneNeedsFewerBytesForTheSameSimilarity) {
    // Detail at every scale, as in a photograph (white noise alone is not one: every coefficient
    // of it matters as much as any other).
    const QString path = TestEnvironment::path(u"fractal.png"_s);
    ASSERT_TRUE(MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                                       u"mandelbrot=size=240x160,noise=alls=4"_s, u"-frames:v"_s,
                                       u"1"_s, path}));
    const QImage image = QImageReader(path).read();
    ASSERT_FALSE(image.isNull());
    const auto point = [&](int quality, double deadZone) {
        JpegCoder::Settings settings;
        settings.quality = settings.chromaQuality = quality;
        settings.deadZone = deadZone;
        const QByteArray data = JpegCoder::encodeImage(image, settings);
        return std::pair{data.size(),
                         LumaSsim::compare(image, QImage::fromData(data, "JPEG")).value_or(0)};
    };
    std::vector<std::pair<qsizetype, double>> plain;
    for (int quality = 20; quality <= 100; quality += 2)
        plain.push_back(point(quality, 0));
    for (int quality : {50, 70, 85}) {
        SCOPED_TRACE(quality);
        const auto [bytes, ssim] = point(quality, 0.2);
        for (const auto& [plainBytes, plainSsim] : plain) {
            if (plainSsim >= ssim) {
                EXPECT_GT(plainBytes, bytes) << plainSsim << " for " << ssim;
            }
        }
    }
}

// The size ffmpeg's "scale=W:-2" gave, which the results kept before.
TEST(JpegCoder, TargetSizeKeepsTheToolRoutesRule) {
    const struct {
        QSize input;
        ImageDimension dimension;
        QSize result;
    } cases[] = {
        {{1001, 10}, ImageDimension::threeQuarters, {750, 8}},
        {{160, 120}, ImageDimension::half, {80, 60}},
        {{101, 51}, ImageDimension::half, {50, 26}},
        {{3, 1}, ImageDimension::oneQuarter, {1, 2}},
        {{4000, 3000}, ImageDimension::same, {4000, 3000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegCoder::targetSize(c.input, c.dimension), c.result)
            << c.input.width() << "x" << c.input.height();
}

// Encoding a decoded JPEG again near its own quantisation loses almost nothing more, so it can
// beat a higher quality on both counts.
TEST(JpegCoder, AJpegIsTriedAtTheQualityItWasSavedAt) {
    const QString saved =
        ImageSamples::write(TestEnvironment::path(u"saved.jpg"_s), photoLike(256, 192), 70);
    EXPECT_EQ(JpegCoder::storedQuality(saved), 70);
    const QString png =
        ImageSamples::write(TestEnvironment::path(u"drawing.png"_s), drawing(16, 16));
    EXPECT_EQ(JpegCoder::storedQuality(png), std::nullopt);

    const QImage decoded = QImageReader(saved).read();
    JpegCoder::Settings settings;
    settings.quality = 74;
    settings.chromaQuality = 64;
    const int chosen = JpegCoder::bestQuality(decoded, settings, {69, 70, 71});
    EXPECT_GE(chosen, 69);
    EXPECT_LE(chosen, 71);

    // Through the whole step: smaller than the chosen quality would have made it.
    const QString out = TestEnvironment::path(u"again.jpg"_s);
    ASSERT_EQ(JpegCoder::encode(saved, out, ImageQuality::high, ImageDimension::same),
              std::nullopt);
    settings.progressive = true;
    EXPECT_LT(QFileInfo(out).size(), JpegCoder::encodeImage(decoded, settings).size());
}

TEST(JpegCoder, FailuresWriteNothing) {
    // A JPEG's first bytes, then no picture.
    const QString corrupt =
        MediaFixtures::textFile(TestEnvironment::path(u"corrupt.jpg"_s),
                                QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(600, 'x'));
    const QString out = TestEnvironment::path(u"corrupt_out.jpg"_s);
    EXPECT_EQ(JpegCoder::encode(corrupt, out, ImageQuality::good, ImageDimension::same),
              u"Failed to load image"_s);
    EXPECT_FALSE(QFileInfo::exists(out));

    const QString in = ImageSamples::write(TestEnvironment::path(u"ok.png"_s), photoLike(16, 16));
    const auto message = JpegCoder::encode(in, unwritablePath(u"ok.jpg"_s), ImageQuality::good,
                                           ImageDimension::same);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(u"Failed to write JPEG image: "_s)) << message->toStdString();

    // libjpeg's own refusal comes back as its reason, not as a crash.
    QString reason;
    EXPECT_TRUE(
        JpegCoder::encodeImage(QImage(70000, 1, QImage::Format_RGB32), {}, &reason).isEmpty());
    EXPECT_FALSE(reason.isEmpty());
}
