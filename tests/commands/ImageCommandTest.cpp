#include "support/ImageSamples.h"

#include "commands/ImageCommand.h"
#include "media/LiteralMediaFile.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ImageCommand;

namespace {
// The reader options ffmpeg gets for a file: the reader libavformat picks for its content, the
// image-sequence reader held to the one file.
QStringList readerOf(const QString& path) {
    const QString name = QString::fromStdString(
        LiteralMediaFile::stillImageReaderName(QFile::encodeName(path).toStdString()));
    if (name == u"image2")
        return {u"-f"_s, name, u"-pattern_type"_s, u"none"_s};
    return {u"-f"_s, name.section(u',', 0, 0)};
}
} // namespace

// The reader is picked from the content, with the extension only as a hint, so a misnamed
// file is read as what it is; a text file named like an image is left to the image reader
// (held to that one file), which then fails on it.
namespace {
// What a job's tool gets for this image: the file, a result beside it, the choices.
CommandTarget target(const QString& input, ImageQuality quality, ImageFormat format,
                     ImageDimension dimension = ImageDimension::same) {
    const ImageSamples::CoderTarget made =
        ImageSamples::coderTarget(input, quality, format, dimension);
    return {made.input, made.output, made.image, std::nullopt};
}
} // namespace

TEST(ImageCommand, ReaderPickedFromTheContent) {
    const QString png = ImageSamples::write(TestEnvironment::path(u"in/pic%d.png"_s),
                                            ImageSamples::gradient(16, 8, false));
    const QString pngNamedJpeg = ImageSamples::write(
        TestEnvironment::path(u"in/-really a png.jpg"_s), ImageSamples::gradient(16, 8, false));
    QFile::remove(pngNamedJpeg);
    QFile::copy(png, pngNamedJpeg);
    const QString tiff = ImageSamples::write(TestEnvironment::path(u"in/scan*.tiff"_s),
                                             ImageSamples::gradient(16, 8, false));
    const QString text = MediaFixtures::textFile(TestEnvironment::path(u"in/notes.jpg"_s));
    const auto name = [](const QString& path) {
        return LiteralMediaFile::demuxerName(QFile::encodeName(path).toStdString());
    };
    EXPECT_EQ(name(png), "png_pipe");
    EXPECT_EQ(name(pngNamedJpeg), "png_pipe");
    EXPECT_EQ(name(tiff), "tiff_pipe");
    EXPECT_EQ(name(text), "image2");
    EXPECT_EQ(name(TestEnvironment::path(u"in/missing.png"_s)), "");
}

// A JPEG or PNG is known from its first bytes; the reader is then the one libavformat's own probe
// gives. Anything else, a JPEG under another name among them, is left to that probe.
TEST(ImageCommand, StillImageReadersKnownFromTheFirstBytesAreTheProbesOwn) {
    const QImage picture = ImageSamples::gradient(320, 240, false);
    const QString png = ImageSamples::write(TestEnvironment::path(u"still/pic%d.png"_s), picture);
    const QString jpeg = ImageSamples::write(TestEnvironment::path(u"still/photo.jpg"_s), picture);
    ASSERT_GT(QFileInfo(jpeg).size(), 4096); // more than the probe's first look
    const auto copyAs = [](const QString& from, const QString& name) {
        const QString to = TestEnvironment::path(u"still/"_s + name);
        QFile::copy(from, to);
        return to;
    };
    const QString pngNamedJpeg = copyAs(png, u"really a png.JPG"_s);
    const QString jpegUpperCase = copyAs(jpeg, u"PHOTO.JPEG"_s);
    const QString jpegNamedPng = copyAs(jpeg, u"photo.png"_s);
    const QString jpegWithoutExtension = copyAs(jpeg, u"photo"_s);
    const QString text = MediaFixtures::textFile(TestEnvironment::path(u"still/notes.jpg"_s));
    const QString empty = MediaFixtures::textFile(TestEnvironment::path(u"still/empty.png"_s), {});
    const QString missing = TestEnvironment::path(u"still/missing.jpg"_s);

    const auto fast = [](const QString& path) {
        return LiteralMediaFile::stillImageReaderName(QFile::encodeName(path).toStdString());
    };
    const auto probed = [](const QString& path) {
        return LiteralMediaFile::demuxerName(QFile::encodeName(path).toStdString());
    };
    const struct {
        QString path;
        std::string reader;
    } known[] = {
        {png, "png_pipe"},
        {pngNamedJpeg, "png_pipe"},
        {jpeg, "image2"},
        {jpegUpperCase, "image2"},
    };
    for (const auto& each : known) {
        EXPECT_EQ(fast(each.path), each.reader) << each.path.toStdString();
        EXPECT_EQ(probed(each.path), each.reader) << each.path.toStdString();
    }
    for (const QString& path : {jpegNamedPng, jpegWithoutExtension, text, empty, missing})
        EXPECT_EQ(fast(path), probed(path)) << path.toStdString();
}

TEST(ImageCommand, ToolChoiceByFormatAndWhetherTheInputIsPng) {
    EXPECT_EQ(chooseTool(ImageFormat::same, true), Tool::pngquant);
    EXPECT_EQ(chooseTool(ImageFormat::same, false), Tool::ffmpegQuality);
    EXPECT_EQ(chooseTool(ImageFormat::png, true), Tool::pngquant);
    EXPECT_EQ(chooseTool(ImageFormat::png, false), Tool::ffmpegCompressionLevel);
    EXPECT_EQ(chooseTool(ImageFormat::jpg, true), Tool::ffmpegQuality);
    EXPECT_EQ(chooseTool(ImageFormat::jpg, false), Tool::ffmpegQuality);
}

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
    EXPECT_EQ(scaledWidth(ImageDimension::half, 999), 499);
    EXPECT_EQ(scaledWidth(ImageDimension::oneQuarter, 1001), 250);
    EXPECT_EQ(scaledWidth(ImageDimension::half, 0), 0); // ffmpeg then keeps the input width
    EXPECT_EQ(scaledWidth(ImageDimension::same, 1001), std::nullopt);
    EXPECT_EQ(scaledWidth(ImageDimension::half, std::nullopt), std::nullopt);
}

// The reader is named (so ffmpeg never takes "a%d.jpg" for the sequence a1.jpg, a2.jpg, ...),
// paths are "file:" URLs, and the output is written as exactly the one file named.
TEST(ImageCommand, ArgumentListsInOrderWithPathsAsSingleArguments) {
    const QString in = u"/tmp/my photos/été 1.png"_s;
    const QString out = u"/tmp/my photos/été 1 1.png"_s;
    const QStringList output{u"-f"_s, u"image2"_s, u"-update"_s, u"1"_s, u"file:"_s + out};
    EXPECT_EQ(pngquantArguments(in, out, ImageQuality::good),
              (QStringList{in, u"--quality"_s, u"20-60"_s, u"--force"_s, u"-o"_s, out}));
    EXPECT_EQ(
        ffmpegArguments(in, out, Tool::ffmpegQuality, ImageQuality::highest, 750, u"png_pipe"_s),
        (QStringList{u"-y"_s, u"-f"_s, u"png_pipe"_s, u"-i"_s, u"file:"_s + in, u"-vf"_s,
                     u"scale=750:-2"_s, u"-q:v"_s, u"2"_s} +
         output));
    // the sequence reader (an unknown reader too) reads only the file named
    EXPECT_EQ(ffmpegArguments(in, out, Tool::ffmpegCompressionLevel, ImageQuality::good,
                              std::nullopt, u"image2"_s),
              (QStringList{u"-y"_s, u"-f"_s, u"image2"_s, u"-pattern_type"_s, u"none"_s, u"-i"_s,
                           u"file:"_s + in, u"-compression_level"_s, u"70"_s} +
               output));
    EXPECT_EQ(
        ffmpegArguments(in, out, Tool::ffmpegQuality, ImageQuality::good, std::nullopt).mid(1, 4),
        (QStringList{u"-f"_s, u"image2"_s, u"-pattern_type"_s, u"none"_s}));
    // pixels stored sideways are turned upright before they are scaled
    EXPECT_EQ(ffmpegArguments(in, out, Tool::ffmpegQuality, ImageQuality::good, 30, u"jpeg_pipe"_s,
                              u"transpose=clock"_s)
                  .mid(3, 5),
              (QStringList{u"-noautorotate"_s, u"-i"_s, u"file:"_s + in, u"-vf"_s,
                           u"transpose=clock,scale=30:-2"_s}));
    // a relative path never starts with "-" on pngquant's command line
    EXPECT_EQ(pngquantArguments(u"-a.png"_s, u"-b.png"_s, ImageQuality::good),
              (QStringList{u"./-a.png"_s, u"--quality"_s, u"20-60"_s, u"--force"_s, u"-o"_s,
                           u"./-b.png"_s}));
}

TEST(ImageCommand, UprightFiltersFollowQtsOrderOfTurns) {
    using T = QImageIOHandler;
    const struct {
        QImageIOHandler::Transformations orientation;
        const char16_t* filters;
    } cases[] = {
        {T::TransformationNone, u""},
        {T::TransformationMirror, u"hflip"},
        {T::TransformationFlip, u"vflip"},
        {T::TransformationRotate180, u"hflip,vflip"},
        {T::TransformationRotate90, u"transpose=clock"},
        {T::TransformationMirrorAndRotate90, u"hflip,transpose=clock"},
        {T::TransformationFlipAndRotate90, u"vflip,transpose=clock"},
        {T::TransformationRotate270, u"transpose=cclock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uprightFilter(c.orientation), QString::fromUtf16(c.filters));
}

TEST(ImageCommand, ToolPathMustEndWithTheToolNameIgnoringCase) {
    EXPECT_EQ(toolPathProblem(Tool::ffmpegQuality, u"/usr/local/bin/FFMPEG"_s), std::nullopt);
    EXPECT_EQ(toolPathProblem(Tool::pngquant, u"/opt/PngQuant"_s), std::nullopt);
    EXPECT_EQ(toolPathProblem(Tool::ffmpegQuality, u"/usr/bin/ffmpeg7"_s),
              u"FFmpeg setting is incorrect"_s);
    EXPECT_EQ(toolPathProblem(Tool::ffmpegCompressionLevel, u""_s),
              u"FFmpeg setting is incorrect"_s);
    EXPECT_EQ(toolPathProblem(Tool::pngquant, u""_s), u"pngquant setting is incorrect"_s);
}

TEST(ImageCommand, BuildsFromTheJobAndTheStoredToolLocations) {
    prefs::runner::ffmpegPath.write(u"/somewhere/FFmpeg"_s);
    prefs::runner::pngquantPath.write(u"/somewhere/pngquant"_s);
    const QString png = ImageSamples::write(TestEnvironment::path(u"in/pic.png"_s),
                                            ImageSamples::gradient(64, 32, true));
    const QString wide = ImageSamples::write(TestEnvironment::path(u"in/wide photo.jpg"_s),
                                             ImageSamples::gradient(1001, 4, false));
    const QString tiff = ImageSamples::write(TestEnvironment::path(u"in/scan.tiff"_s),
                                             ImageSamples::gradient(40, 20, false));
    const QString notAnImage = MediaFixtures::textFile(TestEnvironment::path(u"in/fake.jpg"_s));

    { // PNG kept as PNG: pngquant, with its exit statuses explained
        auto job = target(png, ImageQuality::high, ImageFormat::same);
        const BuiltCommand command = build(job, RunSettings::fromPreferences().tools);
        EXPECT_EQ(command.program, u"/somewhere/pngquant"_s);
        EXPECT_EQ(command.arguments, (QStringList{png, u"--quality"_s, u"30-75"_s, u"--force"_s,
                                                  u"-o"_s, job.output}));
        EXPECT_EQ(command.message, std::nullopt);
        EXPECT_TRUE(command.exitMessages.contains(99));
        EXPECT_FALSE(command.workFolder);
    }
    { // resized first, into a copy of its own that goes when the command does
        auto job = target(png, ImageQuality::high, ImageFormat::same, ImageDimension::half);
        auto command =
            std::make_unique<BuiltCommand>(build(job, RunSettings::fromPreferences().tools));
        const QString prepared = command->arguments.first();
        EXPECT_NE(prepared, png);
        EXPECT_EQ(ImageSamples::pixelSize(prepared), QSize(32, 16));
        EXPECT_EQ(command->arguments.mid(1),
                  (QStringList{u"--quality"_s, u"30-75"_s, u"--force"_s, u"-o"_s, job.output}));
        command.reset();
        EXPECT_FALSE(QFileInfo::exists(prepared));
    }
    { // width read from the header, scaled by three quarters and truncated
        auto job =
            target(wide, ImageQuality::medium, ImageFormat::jpg, ImageDimension::threeQuarters);
        const BuiltCommand command = build(job, RunSettings::fromPreferences().tools);
        EXPECT_EQ(command.program, u"/somewhere/FFmpeg"_s);
        EXPECT_EQ(command.arguments,
                  (QStringList{u"-y"_s} + readerOf(wide) +
                   QStringList{u"-i"_s, u"file:"_s + wide, u"-vf"_s, u"scale=750:-2"_s, u"-q:v"_s,
                               u"12"_s, u"-f"_s, u"image2"_s, u"-update"_s, u"1"_s,
                               u"file:"_s + job.output}));
        EXPECT_EQ(command.message, std::nullopt);
    }
    { // a JPEG made PNG uses ffmpeg's compression level
        auto job = target(wide, ImageQuality::good, ImageFormat::png);
        EXPECT_EQ(
            build(job, RunSettings::fromPreferences().tools).arguments,
            (QStringList{u"-y"_s} + readerOf(wide) +
             QStringList{u"-i"_s, u"file:"_s + wide, u"-compression_level"_s, u"70"_s, u"-f"_s,
                         u"image2"_s, u"-update"_s, u"1"_s, u"file:"_s + job.output}));
    }
    { // the four-letter tiff goes to ffmpeg and becomes a JPEG
        auto job = target(tiff, ImageQuality::highest, ImageFormat::same);
        const BuiltCommand command = build(job, RunSettings::fromPreferences().tools);
        EXPECT_EQ(command.arguments.mid(1, 2), (QStringList{u"-f"_s, u"tiff_pipe"_s}));
        EXPECT_EQ(command.arguments.mid(5, 2), (QStringList{u"-q:v"_s, u"2"_s}));
    }
    { // an input the decoder cannot open is not resized
        auto job = target(notAnImage, ImageQuality::good, ImageFormat::jpg, ImageDimension::half);
        EXPECT_FALSE(build(job, RunSettings::fromPreferences().tools).arguments.contains(u"-vf"_s));
    }
    { // an empty pngquant location still builds the command, with the message
        prefs::runner::pngquantPath.write(QString());
        auto job = target(png, ImageQuality::high, ImageFormat::png);
        const BuiltCommand command = build(job, RunSettings::fromPreferences().tools);
        EXPECT_EQ(command.program, QString());
        EXPECT_EQ(command.message, u"pngquant setting is incorrect"_s);
    }
}
