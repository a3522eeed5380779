#include "gifenc/LossyLzw.h"
#include "gifenc/GifWriter.h"

#include "support/GifFacts.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using gifenc::GifWriter;
using gifenc::IndexedFrame;
using gifenc::LossyLzw;
using gifenc::PaletteColor;

namespace {

// Writes one frame with its own palette through our LZW stage and reads it back with Qt's
// decoder, which shares no code with ours.
QImage roundTrip(const QString& path, const IndexedFrame& frame, int width, int height,
                 double tolerance) {
    {
        GifWriter writer(path.toStdString(), width, height, tolerance);
        writer.add(frame, 0);
        writer.finish(10);
    }
    const GifFacts gif = GifFacts::read(path);
    EXPECT_TRUE(gif.readable);
    EXPECT_EQ(gif.frames.size(), 1);
    return gif.frames.isEmpty() ? QImage()
                                : gif.frames.first().convertToFormat(QImage::Format_RGB32);
}

double distance(QRgb shown, const PaletteColor& wanted) {
    const int red = qRed(shown) - wanted.red, green = qGreen(shown) - wanted.green,
              blue = qBlue(shown) - wanted.blue;
    return std::sqrt(double(red * red + green * green + blue * blue));
}

} // namespace

TEST(LossyLzw, WithoutToleranceEveryPixelComesBackAsItsOwnColour) {
    // Random pictures fill the code table several times over (each clear code must be where the
    // decoder expects it), and the palette sizes give the smallest and the largest code sizes.
    const struct {
        const char* what;
        int colours, width, height;
    } cases[] = {
        {"two colours, two-bit codes", 2, 37, 23},
        {"five colours", 5, 64, 48},
        {"256 colours, tables refilled", 256, 131, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(5);
        IndexedFrame frame;
        for (int i = 0; i < c.colours; ++i)
            frame.palette.push_back(
                {uint8_t(random() % 256), uint8_t(random() % 256), uint8_t(i % 256)});
        for (int i = 0; i < c.width * c.height; ++i)
            frame.indices.push_back(uint8_t(random() % c.colours));
        const QImage shown =
            roundTrip(TestEnvironment::path(u"exact.gif"_s), frame, c.width, c.height, 0);
        ASSERT_EQ(shown.size(), QSize(c.width, c.height));
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += distance(shown.pixel(x, y),
                                  frame.palette[frame.indices[size_t(y) * c.width + x]]) != 0;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(LossyLzw, ToleranceShortensNoiseWithinItsReachAndLeavesFlatAreasAlone) {
    // Left half one flat colour, right half noise among 32 greys a step apart, as grain looks
    // after quantising; then a few far colours the noise must never become.
    constexpr int width = 96, height = 64;
    constexpr double tolerance = 6;
    IndexedFrame frame;
    for (int i = 0; i < 32; ++i)
        frame.palette.push_back({uint8_t(100 + i), uint8_t(100 + i), uint8_t(100 + i)});
    frame.palette.push_back({250, 20, 20});
    frame.palette.push_back({20, 20, 250});
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.indices.push_back(x < width / 2 ? 16 : uint8_t(random() % 34));

    const QString exactPath = TestEnvironment::path(u"exact.gif"_s);
    const QString lossyPath = TestEnvironment::path(u"lossy.gif"_s);
    roundTrip(exactPath, frame, width, height, 0);
    const QImage shown = roundTrip(lossyPath, frame, width, height, tolerance);
    ASSERT_EQ(shown.size(), QSize(width, height));

    double farthest = 0;
    int changed = 0;
    int flatChanged = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double off =
                distance(shown.pixel(x, y), frame.palette[frame.indices[size_t(y) * width + x]]);
            farthest = std::max(farthest, off);
            changed += off > 0;
            flatChanged += x < width / 2 - 1 && off > 0;
        }
    }
    EXPECT_LE(farthest, tolerance);
    EXPECT_GT(changed, width * height / 20) << "the tolerance was used";
    EXPECT_EQ(flatChanged, 0);
    EXPECT_LT(QFileInfo(lossyPath).size(), QFileInfo(exactPath).size() * 9 / 10);
}

TEST(LossyLzw, ToleranceIsNoneAtTheTopAndGrowsAsQualityFalls) {
    EXPECT_EQ(LossyLzw::toleranceFor(100), 0);
    for (int quality = 90; quality >= 10; quality -= 10)
        EXPECT_GT(LossyLzw::toleranceFor(quality), LossyLzw::toleranceFor(quality + 10)) << quality;
}
