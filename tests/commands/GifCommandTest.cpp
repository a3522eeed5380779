/*
 * Checks how GifCommand turns a job into a gifski command line. The first tests call the pure
 * helpers for quality, arguments and tool path with plain values and touch no files. The later
 * ones store a tool path in the preferences, make real media files and call GifCommand::build,
 * which reads width and rate from the input and hands them on as arguments. A wrong tool shows up
 * as a message in the BuiltCommand, next to a program and arguments that are still filled in.
 */
#include "commands/GifCommand.h"

#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// These paths are only compared as text and never opened. Their spaces show that a path stays one
// argument, without quoting.
const QString out = u"/work/out put.gif"_s;
const QString in = u"/work/in put.mov"_s;

// Lets an expected list be written inside EXPECT_EQ: the call's parentheses keep the commas
// between the braces from being taken as separators of macro arguments.
QStringList line(std::initializer_list<QString> head) {
    QStringList arguments(head);
    return arguments;
}

// The GIF made of `input`, beside it.
CommandTarget jobFor(const QString& input, const OutputType& type) {
    // Only the last extension is dropped, so "my clip.mp4" gives "my clip_result.gif". The suffix
    // keeps the output apart from the input when that is a GIF itself.
    const QFileInfo info(input);
    return {input, info.absolutePath() + u'/' + info.completeBaseName() + u"_result.gif"_s, type,
            std::nullopt};
}

QString encoderPath() {
    return TestEnvironment::buildDir() + u"/ovalith-gifski"_s;
}

} // namespace

TEST(GifCommand, QualityTable) {
    // The five named levels step down by ten from 90 to 50. The ultraHD and fullHD presets and
    // custom values give 90 whatever their number, as 0, 35 and 51 show.
    const struct {
        VideoQuality quality;
        const char16_t* value;
    } cases[] = {
        {K::highest, u"90"},
        {K::high, u"80"},
        {K::good, u"70"},
        {K::medium, u"60"},
        {K::acceptable, u"50"},
        {K::ultraHD, u"90"},
        {K::fullHD, u"90"},
        {VideoQuality::custom(0), u"90"},
        {VideoQuality::custom(35), u"90"},
        {VideoQuality::custom(51), u"90"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GifCommand::qualityValue(c.quality), QStringView(c.value))
            << c.quality.rawValue().toStdString();
}

// The width is scaled and truncated, but never below 1: a quarter of 1023 is 255.75 and gives 255,
// a quarter of 3 is 0.75 and gives 1. The rate is the lower of the chosen one and the video's,
// also truncated with a floor of 1, so 0.5 gives 1. Without a known width "--width" is left out;
// without a known rate the chosen one stands.
TEST(GifCommand, VideoToGifArguments) {
    const struct {
        const char* what;
        VideoQuality quality;
        int fpsValue;
        GifDimension dimension;
        std::optional<int> width;
        std::optional<double> rate;
        QStringList expected;
    } cases[] = {
        {"three quarters of 1920, chosen rate below the video's", K::good, 15,
         GifDimension::threeQuarters, 1920, 30.0,
         line({u"--width"_s, u"1440"_s, u"--fps"_s, u"15"_s, u"--quality"_s, u"70"_s, u"-o"_s, out,
               in})},
        {"the video's rate caps the chosen one", K::good, 60, GifDimension::threeQuarters, 1920,
         30.0,
         line({u"--width"_s, u"1440"_s, u"--fps"_s, u"30"_s, u"--quality"_s, u"70"_s, u"-o"_s, out,
               in})},
        {"29.97 truncates to 29", K::highest, 30, GifDimension::same, 640, 29.97,
         line({u"--width"_s, u"640"_s, u"--fps"_s, u"29"_s, u"--quality"_s, u"90"_s, u"-o"_s, out,
               in})},
        {"unreadable size and rate", K::acceptable, 12, GifDimension::half, std::nullopt,
         std::nullopt, line({u"--fps"_s, u"12"_s, u"--quality"_s, u"50"_s, u"-o"_s, out, in})},
        {"widths truncate toward zero", K::medium, 10, GifDimension::oneQuarter, 1023, 25.0,
         line({u"--width"_s, u"255"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"60"_s, u"-o"_s, out,
               in})},
        {"half of an odd width", K::high, 10, GifDimension::half, 641, 25.0,
         line({u"--width"_s, u"320"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"80"_s, u"-o"_s, out,
               in})},
        {"a video three pixels wide at a quarter is one pixel wide", K::high, 10,
         GifDimension::oneQuarter, 3, 25.0,
         line({u"--width"_s, u"1"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"80"_s, u"-o"_s, out,
               in})},
        {"a video slower than one frame a second still gets a rate", K::high, 10,
         GifDimension::same, 100, 0.5,
         line({u"--width"_s, u"100"_s, u"--fps"_s, u"1"_s, u"--quality"_s, u"80"_s, u"-o"_s, out,
               in})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GifCommand::videoToGifArguments(c.quality, c.fpsValue, c.dimension, c.width,
                                                  c.rate, out, in),
                  c.expected);
    }
}

// There is no chosen rate here: the GIF keeps its own, truncated, and 20 stands in when it is
// unknown. The width follows the same rule as for videos, for example 500 × 0.75 = 375.
TEST(GifCommand, GifCompressArguments) {
    const struct {
        const char* what;
        VideoQuality quality;
        GifDimension dimension;
        std::optional<int> width;
        std::optional<double> rate;
        QStringList expected;
    } cases[] = {
        {"same size still passes the width", K::high, GifDimension::same, 500, 10.0,
         line({u"--width"_s, u"500"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"80"_s, u"-o"_s, out,
               in})},
        {"the GIF's own rate, truncated", K::good, GifDimension::threeQuarters, 500, 29.17,
         line({u"--width"_s, u"375"_s, u"--fps"_s, u"29"_s, u"--quality"_s, u"70"_s, u"-o"_s, out,
               in})},
        {"a rate that cannot be read gives 20", K::highest, GifDimension::half, 64, std::nullopt,
         line({u"--width"_s, u"32"_s, u"--fps"_s, u"20"_s, u"--quality"_s, u"90"_s, u"-o"_s, out,
               in})},
        {"a picture one pixel wide stays one pixel wide at half size", K::high, GifDimension::half,
         1, 10.0,
         line({u"--width"_s, u"1"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"80"_s, u"-o"_s, out,
               in})},
        {"no width when the picture cannot be read", VideoQuality::custom(28),
         GifDimension::oneQuarter, std::nullopt, std::nullopt,
         line({u"--fps"_s, u"20"_s, u"--quality"_s, u"90"_s, u"-o"_s, out, in})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            GifCommand::gifCompressArguments(c.quality, c.dimension, c.width, c.rate, out, in),
            c.expected);
    }
}

TEST(GifCommand, ToolPathCheck) {
    const struct {
        // The test is on the end of the whole path, not on the file name being exactly gifski.
        // That admits "ovalith-gifski" and turns down "gifski.app", which contains the name but
        // ends differently.
        const char16_t* path;
        bool accepted;
    } cases[] = {
        {u"/usr/bin/gifski", true},
        {u"/opt/tools/GifSki", true}, // the last six letters, in any case
        {u"/usr/lib/ovalith/ovalith-gifski", true},
        {u"/Applications/gifski.app", false},
        {u"/usr/bin/ffmpeg", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        const auto problem = GifCommand::toolPathProblem(QString::fromUtf16(c.path));
        EXPECT_EQ(!problem.has_value(), c.accepted) << QString::fromUtf16(c.path).toStdString();
        if (problem) {
            EXPECT_EQ(*problem, u"gifski setting is incorrect"_s);
        }
    }
}

TEST(GifCommand, CompressionRetriesWalkTheLoweredQualities) {
    QStringList values;
    // The walk ends when loweredQuality() returns nothing. The list below therefore fixes the
    // number of steps as well as their order, and a chain that never ended would hang here instead
    // of failing.
    for (std::optional<VideoQuality> quality = VideoQuality(K::highest); quality;
         quality = quality->loweredQuality())
        values << GifCommand::qualityValue(*quality);
    EXPECT_EQ(values, (QStringList{u"90"_s, u"70"_s, u"50"_s, u"90"_s, u"90"_s}));
}

TEST(GifCommand, BuildReadsTheVideoAndTheConfiguredTool) {
    // Has to be stored before RunSettings::fromPreferences() is called, because build gets its
    // tool locations from that result.
    prefs::runner::gifskiPath.write(encoderPath());
    const QString input =
        MediaFixtures::videoClip(TestEnvironment::path(u"my clip.mp4"_s), 160, 120, 1.0, 10);
    // Half of the clip's 160 pixels is 80, and the chosen rate of 15 is capped by the clip's 10.
    const auto job = jobFor(input, GifOutput{K::good, 15, GifDimension::half});
    const BuiltCommand command = GifCommand::build(job, RunSettings::fromPreferences().tools);
    EXPECT_EQ(command.program, encoderPath());
    EXPECT_FALSE(command.message.has_value());
    EXPECT_EQ(command.arguments, line({u"--width"_s, u"80"_s, u"--fps"_s, u"10"_s, u"--quality"_s,
                                       u"70"_s, u"-o"_s, job.output, input}));
    // Index 7 is the value after "-o", which holds only while "--width" is present; without it the
    // output moves to index 5.
    EXPECT_TRUE(command.arguments.at(7).endsWith(u".gif"_s));

    // A file that is no video: nothing to read, the chosen rate as it is.
    const QString fake = MediaFixtures::textFile(TestEnvironment::path(u"fake.mp4"_s));
    const auto fakeJob = jobFor(fake, GifOutput{K::high, 12, GifDimension::same});
    EXPECT_EQ(GifCommand::build(fakeJob, RunSettings::fromPreferences().tools).arguments,
              line({u"--fps"_s, u"12"_s, u"--quality"_s, u"80"_s, u"-o"_s, fakeJob.output, fake}));
}

TEST(GifCommand, BuildReadsTheGifsWidthAndRate) {
    prefs::runner::gifskiPath.write(encoderPath());
    const QString input =
        MediaFixtures::animatedGif(TestEnvironment::path(u"anim.gif"_s), 64, 48, 5);
    // The 48 expected for "--width" is 64 × 0.75; that the picture is also 48 pixels high is a
    // coincidence.
    const auto job = jobFor(input, GifCompressOutput{K::high, GifDimension::threeQuarters});
    EXPECT_EQ(GifCommand::build(job, RunSettings::fromPreferences().tools).arguments,
              line({u"--width"_s, u"48"_s, u"--fps"_s, u"10"_s, u"--quality"_s, u"80"_s, u"-o"_s,
                    job.output, input}));

    // With a file that cannot be read as a GIF, the command is still built, without a width and
    // with the fallback rate of 20.
    const QString broken = MediaFixtures::textFile(TestEnvironment::path(u"broken.gif"_s));
    const auto brokenJob = jobFor(broken, GifCompressOutput{K::acceptable, GifDimension::same});
    EXPECT_EQ(
        GifCommand::build(brokenJob, RunSettings::fromPreferences().tools).arguments,
        line({u"--fps"_s, u"20"_s, u"--quality"_s, u"50"_s, u"-o"_s, brokenJob.output, broken}));
}

TEST(GifCommand, BuildKeepsAWrongToolButSaysSo) {
    // A real program name with the wrong ending: build neither replaces it nor stops, so it is up
    // to the caller to look at the message.
    prefs::runner::gifskiPath.write(u"/usr/bin/ffmpeg"_s);
    const QString input =
        MediaFixtures::animatedGif(TestEnvironment::path(u"anim.gif"_s), 64, 48, 5);
    const BuiltCommand command =
        GifCommand::build(jobFor(input, GifCompressOutput{K::high, GifDimension::same}),
                          RunSettings::fromPreferences().tools);
    EXPECT_EQ(command.program, u"/usr/bin/ffmpeg"_s);
    EXPECT_EQ(command.message, u"gifski setting is incorrect"_s);
    // Four options with a value each, plus the input, make 9; an unread width would leave 7.
    EXPECT_EQ(command.arguments.size(), 9);
}

TEST(GifCommand, WithoutASettingTheEncoderBesideTheProgramIsUsed) {
    // Other tests here store this setting, and a stored path would be used in place of the
    // default. The test stops at once if the preferences do not start out empty.
    ASSERT_FALSE(prefs::runner::gifskiPath.isStored());
    const QString input =
        MediaFixtures::animatedGif(TestEnvironment::path(u"anim.gif"_s), 64, 48, 5);
    const BuiltCommand command =
        GifCommand::build(jobFor(input, GifCompressOutput{K::high, GifDimension::same}),
                          RunSettings::fromPreferences().tools);
    // The test programs are built beside ovalith-gifski, as the application is.
    EXPECT_EQ(command.program, encoderPath());
    // The default location passes the same name check as a configured one, since "ovalith-gifski"
    // ends in "gifski".
    EXPECT_FALSE(command.message.has_value());
}
