/*
 * Checks how an image job turns into a command line, comparing programs and arguments rather than
 * encoded pictures. The first tests take the decisions one at a time: which tool, which quality
 * value, which width, in what order the arguments stand and whether the tool's location is
 * acceptable. The last one lets build() combine them for sample files on disk. build() takes the
 * tool locations from the stored preferences, so those are written before it is called.
 */
#include "ImageSamples.h"

#include "engine/ImageCommand.h"
#include "model/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ImageCommand;

// The flag says whether the input is a PNG. It matters for "same" and "png", where a PNG goes to
// pngquant; a JPEG result uses ffmpeg's quality scale whatever the input was. The tool chosen here
// also decides which column of the quality table below applies.
TEST(ImageCommand, ToolChoiceByFormatAndWhetherTheInputIsPng) {
    EXPECT_EQ(chooseTool(ImageFormat::same, true), Tool::pngquant);
    EXPECT_EQ(chooseTool(ImageFormat::same, false), Tool::ffmpegQuality);
    EXPECT_EQ(chooseTool(ImageFormat::png, true), Tool::pngquant);
    EXPECT_EQ(chooseTool(ImageFormat::png, false), Tool::ffmpegCompressionLevel);
    EXPECT_EQ(chooseTool(ImageFormat::jpg, true), Tool::ffmpegQuality);
    EXPECT_EQ(chooseTool(ImageFormat::jpg, false), Tool::ffmpegQuality);
}

// The three scales do not run the same way. Better quality means higher numbers for pngquant's
// range, but lower ones for ffmpeg's -q:v and for the compression level, so a new quality step
// must be placed in each column separately.
TEST(ImageCommand, QualityTables) {
    const struct {
        ImageQuality quality;
        const char16_t* pngquant;
        const char16_t* q;
        const char16_t* level;
    } cases[] = {
        {ImageQuality::highest, u"40-90", u"2", u"30"},
        {ImageQuality::high, u"30-75", u"3", u"50"},
        {ImageQuality::good, u"20-60", u"8", u"70"},
        {ImageQuality::medium, u"10-45", u"12", u"80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pngquantQuality(c.quality), QStringView(c.pngquant));
        EXPECT_EQ(ffmpegQuality(c.quality), QStringView(c.q));
        EXPECT_EQ(ffmpegCompressionLevel(c.quality), QStringView(c.level));
    }
}

TEST(ImageCommand, ScaledWidthIsTruncatedAndOnlyForKnownWidthsAndRealResizes) {
    EXPECT_EQ(scaledWidth(ImageDimension::threeQuarters, 1001), 750); // 750.75
    // 499.5 before truncation; rounding would give 500 here and 751 above.
    EXPECT_EQ(scaledWidth(ImageDimension::half, 999), 499);
    EXPECT_EQ(scaledWidth(ImageDimension::oneQuarter, 1001), 250);
    // Zero is a known width and stays a value, so it is not the same as the missing width below,
    // which means no resize at all.
    EXPECT_EQ(scaledWidth(ImageDimension::half, 0), 0); // ffmpeg then keeps the input width
    EXPECT_EQ(scaledWidth(ImageDimension::same, 1001), std::nullopt);
    EXPECT_EQ(scaledWidth(ImageDimension::half, std::nullopt), std::nullopt);
}

// Each path is one list element with its spaces and accents untouched, so no quoting is added.
// Order matters to ffmpeg: options apply to the file that follows them, so scale and quality stand
// between the input and the output. The height of -2 lets ffmpeg derive it from the aspect ratio
// as an even number. -y and --force let an existing output be overwritten.
TEST(ImageCommand, ArgumentListsInOrderWithPathsAsSingleArguments) {
    const QString in = u"/tmp/my photos/été 1.png"_s;
    const QString out = u"/tmp/my photos/été 1 1.png"_s;
    EXPECT_EQ(pngquantArguments(in, out, ImageQuality::good),
              (QStringList{in, u"--quality"_s, u"20-60"_s, u"--force"_s, u"-o"_s, out}));
    EXPECT_EQ(
        ffmpegArguments(in, out, Tool::ffmpegQuality, ImageQuality::highest, 750),
        (QStringList{u"-y"_s, u"-i"_s, in, u"-vf"_s, u"scale=750:-2"_s, u"-q:v"_s, u"2"_s, out}));
    // Without a width the -vf pair is left out entirely.
    EXPECT_EQ(
        ffmpegArguments(in, out, Tool::ffmpegCompressionLevel, ImageQuality::good, std::nullopt),
        (QStringList{u"-y"_s, u"-i"_s, in, u"-compression_level"_s, u"70"_s, out}));
}

TEST(ImageCommand, ToolPathMustEndWithTheToolNameIgnoringCase) {
    EXPECT_EQ(toolPathProblem(Tool::ffmpegQuality, u"/usr/local/bin/FFMPEG"_s), std::nullopt);
    EXPECT_EQ(toolPathProblem(Tool::pngquant, u"/opt/PngQuant"_s), std::nullopt);
    // Containing the name is not enough: the trailing 7 makes the path end differently. Both
    // ffmpeg tools report the same message.
    EXPECT_EQ(toolPathProblem(Tool::ffmpegQuality, u"/usr/bin/ffmpeg7"_s),
              u"FFmpeg setting is incorrect"_s);
    EXPECT_EQ(toolPathProblem(Tool::ffmpegCompressionLevel, u""_s),
              u"FFmpeg setting is incorrect"_s);
    EXPECT_EQ(toolPathProblem(Tool::pngquant, u""_s), u"pngquant setting is incorrect"_s);
}

TEST(ImageCommand, BuildsFromTheJobAndTheStoredToolLocations) {
    // The mixed case passes the name check and must come back unchanged as the program.
    prefs::runner::ffmpegPath.write(u"/somewhere/FFmpeg"_s);
    prefs::runner::pngquantPath.write(u"/somewhere/pngquant"_s);
    const QString png = ImageSamples::write(TestEnvironment::path(u"in/pic.png"_s),
                                            ImageSamples::gradient(64, 32, true));
    // 1001 pixels wide so that three quarters is 750.75 and truncation shows in the command.
    const QString wide = ImageSamples::write(TestEnvironment::path(u"in/wide photo.jpg"_s),
                                             ImageSamples::gradient(1001, 4, false));
    const QString tiff = ImageSamples::write(TestEnvironment::path(u"in/scan.tiff"_s),
                                             ImageSamples::gradient(40, 20, false));
    const QString notAnImage = MediaFixtures::textFile(TestEnvironment::path(u"in/fake.jpg"_s));

    { // PNG kept as PNG: pngquant, never resized, with its exit statuses explained
        // Half size is asked for on purpose: the arguments below hold no trace of it.
        auto job = ImageSamples::imageJob(png, ImageQuality::high, ImageFormat::same,
                                          ImageDimension::half);
        const BuiltCommand command = build(*job);
        EXPECT_EQ(command.program, u"/somewhere/pngquant"_s);
        EXPECT_EQ(command.arguments, (QStringList{png, u"--quality"_s, u"30-75"_s, u"--force"_s,
                                                  u"-o"_s, job->outputFileURL().toLocalFile()}));
        EXPECT_EQ(command.message, std::nullopt);
        // pngquant exits with 99 when it cannot reach the lower bound of the quality range, here
        // 30, and then saves no file.
        EXPECT_TRUE(command.exitMessages.contains(99));
    }
    { // width read from the header, scaled by three quarters and truncated
        auto job = ImageSamples::imageJob(wide, ImageQuality::medium, ImageFormat::jpg,
                                          ImageDimension::threeQuarters);
        const BuiltCommand command = build(*job);
        EXPECT_EQ(command.program, u"/somewhere/FFmpeg"_s);
        EXPECT_EQ(command.arguments,
                  (QStringList{u"-y"_s, u"-i"_s, wide, u"-vf"_s, u"scale=750:-2"_s, u"-q:v"_s,
                               u"12"_s, job->outputFileURL().toLocalFile()}));
        EXPECT_EQ(command.message, std::nullopt);
    }
    { // a JPEG made PNG uses ffmpeg's compression level
        // No dimension is passed, and the arguments carry no scale filter although the width can
        // be read.
        auto job = ImageSamples::imageJob(wide, ImageQuality::good, ImageFormat::png);
        EXPECT_EQ(build(*job).arguments,
                  (QStringList{u"-y"_s, u"-i"_s, wide, u"-compression_level"_s, u"70"_s,
                               job->outputFileURL().toLocalFile()}));
    }
    { // the four-letter tiff goes to ffmpeg and becomes a JPEG
        auto job = ImageSamples::imageJob(tiff, ImageQuality::highest, ImageFormat::same);
        const BuiltCommand command = build(*job);
        EXPECT_TRUE(job->outputFileURL().toLocalFile().endsWith(u"scan.jpg"_s));
        // Elements 0 to 2 are -y, -i and the input. Finding the quality pair right behind them
        // also shows that no -vf was put in between.
        EXPECT_EQ(command.arguments.mid(3, 2), (QStringList{u"-q:v"_s, u"2"_s}));
    }
    { // an input the decoder cannot open is not resized
        // A text file named .jpg has no readable width, so the half size asked for is dropped, yet
        // build() still returns a command.
        auto job = ImageSamples::imageJob(notAnImage, ImageQuality::good, ImageFormat::jpg,
                                          ImageDimension::half);
        EXPECT_FALSE(build(*job).arguments.contains(u"-vf"_s));
    }
    { // an empty pngquant location still builds the command, with the message
        // Stays last because it overwrites the stored location that the first block relies on. The
        // command comes back either way, so a caller has to look at the message and not just at
        // the arguments.
        prefs::runner::pngquantPath.write(QString());
        auto job = ImageSamples::imageJob(png, ImageQuality::high, ImageFormat::png);
        const BuiltCommand command = build(*job);
        EXPECT_EQ(command.program, QString());
        EXPECT_EQ(command.message, u"pngquant setting is incorrect"_s);
    }
}
