/*
 * Checks how ProgressReader turns pieces of tool output into a fraction of the work done. The kind
 * of output decides which stream is read and how: video takes time fields from standard error and
 * divides them by the duration, while compressing a GIF counts bar characters on standard output.
 * The raw fraction may lie outside 0 to 1, and clamp() and statusFor() turn it into what is shown.
 * Without a usable duration a reader is inactive and reports nothing.
 */
#include "commands/ProgressReader.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// ffmpeg rewrites its status line in place, hence the carriage return at the end. The time is 1
// minute 30.5 seconds, or 90.5 seconds.
const QByteArray ffmpegLine =
    "frame=   45 fps= 12 q=28.0 size=     256kB time=00:01:30.50 bitrate= 123.4kbits/s "
    "speed=1.01x    \r";
}

// The text is cut at spaces alone, and the first piece that begins with "time=" decides. If that
// piece is "time=N/A", a good one later in the chunk is not used. A tab or a line end remains part
// of its piece and spoils it, and "creation_time=" does not count because the match is at the
// start.
TEST(VideoProgress, FfmpegTimeFieldsAgainstTheInputDuration) {
    const ProgressReader reader(OutputKind::video, 180.0);
    ASSERT_TRUE(reader.isActive());
    EXPECT_TRUE(reader.readsStandardError());
    EXPECT_FALSE(reader.readsStandardOutput());
    const struct {
        QByteArray chunk;
        // Not limited to 1: an hour against 180 seconds is expected as 20.
        std::optional<double> fraction;
    } cases[] = {
        {ffmpegLine, 90.5 / 180},
        {"time=00:01:30.50", 90.5 / 180},
        {"  time=01:00:00.00  ", 3600.0 / 180},
        {"time=00:00:18.00 then time=00:00:36.00", 0.1}, // only the first field counts
        {"time=N/A bitrate=N/A time=00:00:18.00", std::nullopt},
        {"time=00:18.00", std::nullopt},
        {"time=00:00:18.00=1", std::nullopt},
        {"time=00:00:1x", std::nullopt},
        {"time=00:00:18.00\n", std::nullopt}, // the line end sticks to the piece
        {"time=00:00:inf", std::nullopt},
        {"time=00:00:", std::nullopt},
        {"time= 00:00:18.00", std::nullopt},
        {"creation_time=00:00:18.00 size=1kB", std::nullopt},
        {"frame=1\ttime=00:00:18.00", std::nullopt},
        {"no progress here", std::nullopt},
        {"", std::nullopt},
        {QByteArray("time=00:00:18.00 \xff\xfe", 19), std::nullopt}, // not UTF-8
        {"speed=1x \xe2\x9c\x93 time=00:00:18.00", 0.1},             // UTF-8 text is fine
    };
    for (const auto& c : cases) {
        const auto fraction = reader.fractionOf(c.chunk);
        // Presence is compared first and stops the test on a mismatch, so that neither optional is
        // dereferenced empty below.
        ASSERT_EQ(fraction.has_value(), c.fraction.has_value()) << c.chunk.toStdString();
        if (fraction) {
            EXPECT_DOUBLE_EQ(*fraction, *c.fraction) << c.chunk.toStdString();
        }
    }
}

// Progress is measured against the length of the result. Trimming 10 to 40 leaves 30 seconds, so
// 15 seconds are 0.5; with an end at 100 in a 60 second file the trim is disregarded and the same
// 15 seconds are 0.25.
TEST(VideoProgress, TrimmedDurationUnlessItRunsPastTheEnd) {
    const struct {
        std::optional<double> start, end;
        QByteArray chunk;
        double fraction;
    } cases[] = {
        {10, 40, "time=00:00:15.00", 0.5},
        {10, 100, "time=00:00:15.00", 0.25},          // beyond the end: the whole 60 s count
        {10, std::nullopt, "time=00:00:15.00", 0.25}, // one trim point alone trims nothing
        {std::nullopt, 40, "time=00:00:15.00", 0.25},
        {0, 60, "time=00:00:30.00", 0.5},
    };
    for (const auto& c : cases) {
        std::optional<MediaTime> start, end;
        if (c.start)
            start = MediaTime::fromSeconds(*c.start);
        if (c.end)
            end = MediaTime::fromSeconds(*c.end);
        const ProgressReader reader(OutputKind::video, 60.0, start, end);
        const auto fraction = reader.fractionOf(c.chunk);
        ASSERT_TRUE(fraction);
        EXPECT_DOUBLE_EQ(*fraction, c.fraction);
    }

    // The same trim through forOutput(), with times in a timescale of 600: 6000/600 = 10 and
    // 24000/600 = 40, again 30 seconds.
    VideoOutput trimmed;
    trimmed.videoQuality = VideoQuality::Kind::good;
    trimmed.startTime = MediaTime{6000, 600};
    trimmed.endTime = MediaTime{24000, 600};
    EXPECT_DOUBLE_EQ(*ProgressReader::forOutput(trimmed, 60.0).fractionOf("time=00:00:15.00"), 0.5);
}

// NaN is in the list because every ordered comparison with it is false. A check for "zero or less"
// would let it through, so the duration has to be tested for being greater than zero.
TEST(VideoProgress, WithoutAPositiveDurationNothingIsReported) {
    const std::optional<double> durations[] = {std::nullopt, 0.0, -3.0,
                                               std::numeric_limits<double>::quiet_NaN()};
    for (const auto& duration : durations) {
        for (const OutputKind kind : {OutputKind::video, OutputKind::gif}) {
            const ProgressReader reader(kind, duration);
            EXPECT_FALSE(reader.isActive());
            // The chunk holds both a time field and a bar, so each kind would find something to
            // read if the duration did not stop it.
            EXPECT_FALSE(reader.fractionOf("time=00:00:01.00 ####...."));
        }
    }
}

// The fraction is the number of '#' divided by '#' and '.' together, wherever they stand: four and
// three give 4/7. Text with neither gives 0 instead of a division by zero. An image reader yields
// no value even with a good duration.
TEST(VideoProgress, GifBarsCountDoneAndToDo) {
    const ProgressReader reader(OutputKind::gifCompress, 2.0);
    EXPECT_TRUE(reader.readsStandardOutput());
    EXPECT_FALSE(reader.readsStandardError());
    EXPECT_DOUBLE_EQ(*reader.fractionOf("##########.........."), 0.5);
    EXPECT_DOUBLE_EQ(*reader.fractionOf("Frame 3 ####..."), 4.0 / 7);
    EXPECT_DOUBLE_EQ(*reader.fractionOf("other text"), 0.0);
    EXPECT_FALSE(ProgressReader(OutputKind::image, 2.0).fractionOf("####"));
}

TEST(VideoProgress, PublishedFractionAndStatus) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        OutputKind kind;
        double fraction;
        double clamped;
        std::optional<const char*> status;
    } cases[] = {
        {OutputKind::video, 90.5 / 180, 90.5 / 180, "Compressing"},
        {OutputKind::video, 1.2, 1, "Compressing"},
        {OutputKind::video, 0.01, 0.01, std::nullopt},
        {OutputKind::video, 0.0, 0, std::nullopt},
        {OutputKind::video, -0.5, 0, std::nullopt},
        {OutputKind::video, nan, 0, std::nullopt},
        {OutputKind::video, inf, 1, "Compressing"},
        {OutputKind::gif, 0.5, 0.5, "Converting"},
        {OutputKind::gifCompress, 0.02, 0.02, "Converting"},
        {OutputKind::gifCompress, 0.01, 0.01, std::nullopt},
        {OutputKind::image, 1.0, 1, "Finalizing"},
        {OutputKind::image, 0.5, 0.5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ProgressReader::clamp(c.fraction), c.clamped) << c.fraction;
        const auto status = ProgressReader::statusFor(c.kind, c.fraction);
        if (c.status) {
            EXPECT_EQ(status, QString::fromLatin1(*c.status)) << c.fraction;
        } else {
            EXPECT_FALSE(status) << c.fraction;
        }
    }
    // The background runner shows no "Finalizing".
    EXPECT_FALSE(ProgressReader::statusFor(OutputKind::image, 1.0, false));
}
