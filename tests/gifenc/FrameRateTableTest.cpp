// Every frame of a clip reaches its GIF at the clip's own rate, whatever the container rounds
// its timestamps to, and frames are dropped evenly below it. One source clip per container and
// rate, made once for all the output rates it is encoded at.
#include "EncoderProcess.h"

#include "support/GifFacts.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Container {
    const char* name;
    const char* extension;
    QStringList codec; // ffmpeg's output options for the video
};

// Names the case in test listings.
void PrintTo(const Container& container, std::ostream* out) {
    *out << container.name;
}

struct SourceRate {
    const char* text; // as ffmpeg's lavfi sources take it
    int num;
    int den;
    double fps() const { return double(num) / den; }
};

const SourceRate sourceRates[] = {
    {"15", 15, 1}, {"24", 24, 1}, {"25", 25, 1}, {"30000/1001", 30000, 1001},
    {"30", 30, 1}, {"50", 50, 1}, {"60", 60, 1}};
const int outputRates[] = {10, 15, 25, 30, 50};

// About a second of flat colours, every frame far from the one before, so no frame of the GIF
// can be folded into the previous one for looking the same.
QString sourceClip(const Container& container, const SourceRate& rate) {
    const int frames = int(std::lround(rate.fps()));
    const QString path = TestEnvironment::path(
        u"source-%1-%2.%3"_s.arg(QString::fromLatin1(container.name), QString::number(frames),
                                 QString::fromLatin1(container.extension)));
    const QString colours =
        u"color=black:size=32x24:rate=%1,format=rgb24,"
        "geq=r='mod(N*37,256)':g='mod(N*91+60,256)':b='mod(N*53+120,256)'"_s.arg(
            QString::fromLatin1(rate.text));
    EXPECT_TRUE(MediaFixtures::ffmpeg(QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s, colours,
                                                  u"-frames:v"_s, QString::number(frames)} +
                                      container.codec + QStringList{path}));
    return path;
}

class FrameRateTable : public testing::TestWithParam<Container> {};

} // namespace

// The rule each cell is held to. The GIF runs at the requested rate, or at the source's own
// when that is lower (faster slots could only repeat pictures). It has the clip's length times
// that rate frames, rounded to the nearest whole frame, and lasts as long as those frames at
// that rate, in whole centiseconds: the clip's own length to the centisecond (for a GIF input,
// whose own delays ffmpeg rounded when it wrote them, to within one). Every delay is within one
// centisecond of every other.
TEST_P(FrameRateTable, FrameCountAndLengthAreExactAndDelaysEven) {
    const Container& container = GetParam();
    const bool gifInput = QString::fromLatin1(container.extension) == u"gif"_s;
    for (const SourceRate& rate : sourceRates) {
        // A GIF counts hundredths of a second, and a delay of one is shown as a tenth (by
        // browsers and by FFmpeg alike): 60 frames a second cannot be a GIF.
        if (gifInput && rate.fps() > 50)
            continue;
        SCOPED_TRACE(rate.text);
        const QString source = sourceClip(container, rate);
        const int sourceFrames = int(std::lround(rate.fps()));
        // A video is exactly its frames long; a GIF is as long as its delays say, which
        // ffmpeg rounded to centiseconds when it wrote them.
        const double length =
            gifInput ? GifFacts::read(source).totalMs() / 1000.0 : sourceFrames / rate.fps();
        for (const int out : outputRates) {
            SCOPED_TRACE(out);
            const QString output = TestEnvironment::path(u"out.gif"_s);
            QFile::remove(output);
            const EncoderRun run =
                EncoderRun::run({u"--fps"_s, QString::number(out), u"-o"_s, output, source});
            ASSERT_TRUE(run.started);
            ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
            const GifFacts gif = GifFacts::read(output);
            ASSERT_TRUE(gif.readable);

            // The slots' rate as an exact fraction.
            const bool sourceSlower = rate.num < out * rate.den;
            const int64_t slotNum = sourceSlower ? rate.num : out;
            const int64_t slotDen = sourceSlower ? rate.den : 1;
            const int64_t frames = std::lround(length * slotNum / slotDen);
            EXPECT_EQ(gif.frames.size(), frames);
            // Those frames' own length, floor(100 * frames / rate) centiseconds, which is the
            // clip's to the centisecond (a GIF's to its own precision, one centisecond).
            const int64_t slotsMs = 10 * (100 * frames * slotDen / slotNum);
            EXPECT_EQ(gif.totalMs(), slotsMs);
            EXPECT_LE(std::abs(slotsMs - 10 * std::lround(length * 100)), gifInput ? 10 : 0);
            const auto [shortest, longest] =
                std::minmax_element(gif.delaysMs.cbegin(), gif.delaysMs.cend());
            EXPECT_LE(*longest - *shortest, 10) << "delays in ms: " << [&] {
                QStringList delays;
                for (int delay : gif.delaysMs)
                    delays << QString::number(delay);
                return delays.join(u' ').toStdString();
            }();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, FrameRateTable,
    testing::Values(Container{"mp4",
                              "mp4",
                              {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s,
                               u"yuv420p"_s}},
                    Container{"mov", "mov", {u"-c:v"_s, u"qtrle"_s}},
                    // Millisecond timestamps: a third of a millisecond off at 30 frames a second.
                    Container{"webm",
                              "webm",
                              {u"-c:v"_s, u"libvpx"_s, u"-deadline"_s, u"realtime"_s,
                               u"-cpu-used"_s, u"8"_s, u"-pix_fmt"_s, u"yuv420p"_s}},
                    Container{"matroska",
                              "mkv",
                              {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s,
                               u"yuv420p"_s}},
                    Container{"nut", "nut", {u"-c:v"_s, u"ffv1"_s}}, Container{"gif", "gif", {}}),
    [](const testing::TestParamInfo<Container>& info) { return std::string(info.param.name); });
