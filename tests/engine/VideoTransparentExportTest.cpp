/*
 * Checks how a video export that keeps transparency is handed to ffmpeg: the argument list, the
 * scale filter in it, the reading of an encoder listing, and the refusal when ffmpeg cannot do the
 * job. The argument test only compares lists, while the filter test runs ffmpeg on real pictures
 * and measures what comes out. The last test passes the ffmpeg path through the stored preference,
 * so it has to be written before a job is prepared.
 */
#include "codecs/MediaProbe.h"
#include "engine/TransparentExport.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

TEST(VideoTransparentExport, HevcWithAlphaInMpeg4AtTheThreeSizeChoices) {
    const QString fit2160 = TransparentExport::fitFilter({3840, 2160});
    const QString fit1080 = TransparentExport::fitFilter({1920, 1080});
    // The longer side is held to 1920 and the shorter to 1080, whichever way the picture lies.
    // 3840x2160 gives a factor of 0.5 and so 1920x1080. Dividing by 2, truncating and doubling
    // keeps both sides even, which 4:2:0 colour needs. The single quotes keep ffmpeg from taking
    // the commas as the end of the filter.
    EXPECT_EQ(fit1080, u"scale=w='trunc(iw*min(1,min(1920/max(iw,ih),1080/min(iw,ih)))/2)*2':"
                       u"h='trunc(ih*min(1,min(1920/max(iw,ih),1080/min(iw,ih)))/2)*2'"_s);
    const struct {
        VideoQuality quality;
        // No value means that no -vf option appears at all, not an empty one.
        std::optional<QString> filter;
    } cases[] = {
        {K::highest, std::nullopt},    {K::high, std::nullopt},
        {K::good, std::nullopt},       {K::medium, std::nullopt},
        {K::acceptable, std::nullopt}, {VideoQuality::custom(28), std::nullopt},
        {K::ultraHD, fit2160},         {K::fullHD, fit1080},
    };
    for (const auto& c : cases) {
        // paths as "file:" URLs: never a pattern, an address or an option
        QStringList expected{u"-y"_s,   u"-i"_s,  u"file:/in/a.mov"_s, u"-map"_s, u"0:v:0"_s,
                             u"-map"_s, u"0:a?"_s};
        // The lists are compared in order, so the filter must sit between the stream maps and the
        // codec options.
        if (c.filter)
            expected << u"-vf"_s << *c.filter;
        // The CRF stays 16 for every choice, even custom(28). The format is named outright because
        // ffmpeg would otherwise choose the MOV muxer from the .mov ending.
        expected << u"-c:v"_s << u"libx265"_s << u"-pix_fmt"_s << u"yuva420p"_s << u"-crf"_s
                 << u"16"_s << u"-tag:v"_s << u"hvc1"_s << u"-c:a"_s << u"aac"_s << u"-f"_s
                 << u"mp4"_s << u"-movflags"_s << u"+faststart"_s << u"file:/out/a.mov"_s;
        EXPECT_EQ(TransparentExport::arguments(u"/in/a.mov"_s, u"/out/a.mov"_s, c.quality),
                  expected)
            << c.quality.rawValue().toStdString();
    }
}

TEST(VideoTransparentExport, FitFilterShrinksIntoTheBoxInEitherOrientation) {
    // A small box stands in for the real ones: the expression is the same.
    const QString filter = TransparentExport::fitFilter({192, 108});
    // Worked from the filter: 240x120 takes min(192/240, 108/120) = 0.8 and becomes 192x96.
    // 100x300 takes 192/300 = 0.64 and becomes 64x192. The square is held by the short side,
    // 108/150 = 0.72.
    const struct {
        int width, height;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {240, 120, 192, 96},                    // too wide
        {100, 300, 64, 192},                    // portrait, too tall
        {150, 150, 108, 108}, {80, 60, 80, 60}, // already fits: never enlarged
        {108, 192, 108, 192},
    };
    for (const auto& c : cases) {
        const QString in = MediaFixtures::image(
            TestEnvironment::path(u"in %1x%2.png"_s.arg(c.width).arg(c.height)), c.width, c.height);
        const QString out = TestEnvironment::path(u"out %1x%2.png"_s.arg(c.width).arg(c.height));
        ASSERT_TRUE(MediaFixtures::ffmpeg({u"-i"_s, in, u"-vf"_s, filter, out}));
        const MediaInfo info = MediaProbe::probe(out);
        EXPECT_EQ(info.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(info.height, c.expectedHeight) << c.width << "x" << c.height;
    }
}

TEST(VideoTransparentExport, AlphaSupportIsReadFromTheEncoderListing) {
    // yuvj420p differs from the wanted yuva420p by one letter, so a loose match would wrongly
    // succeed here.
    const QByteArray without = "Encoder libx265 [libx265 H.265 / HEVC]:\n"
                               "    Supported pixel formats: yuv420p yuvj420p yuv422p gbrp "
                               "yuv420p10le gray\nlibx265 AVOptions:\n";
    const QByteArray with = "Encoder libx265 [libx265 H.265 / HEVC]:\n"
                            "    Supported pixel formats: yuv420p yuva420p yuv420p10le "
                            "yuva420p10le\n";
    EXPECT_FALSE(TransparentExport::listsAlphaPixelFormat(without));
    EXPECT_TRUE(TransparentExport::listsAlphaPixelFormat(with));
    // An encoder that is not there, or no listing at all, counts as no alpha support.
    EXPECT_FALSE(TransparentExport::listsAlphaPixelFormat("Unknown encoder 'libx265'.\n"));
    EXPECT_FALSE(TransparentExport::listsAlphaPixelFormat(""));
}

TEST(VideoTransparentExport, WithoutAWorkingFfmpegTheJobSaysWhatIsMissing) {
    const QString missing = TestEnvironment::path(u"no/ffmpeg"_s);
    // An unset path and a path to nothing must end in the same message.
    for (const QString& path : {QString(), missing}) {
        prefs::runner::ffmpegPath.write(path);
        EXPECT_EQ(TransparentExport::capability(path), TransparentExport::Capability::notRunnable);
        VideoOutput options;
        options.preserveTransparency = true;
        Job job(QUrl::fromLocalFile(TestEnvironment::path(u"a.mov"_s)), options, OutputFolder::same,
                {}, {}, false);
        const auto prepared = TransparentExport::prepare(job, prefs::runner::ffmpegPath.read());
        // The result holds either a prepared job or the text to show, and std::get below would
        // throw on the wrong one.
        ASSERT_TRUE(std::holds_alternative<QString>(prepared));
        EXPECT_EQ(std::get<QString>(prepared),
                  u"Keeping transparency in an MP4 or MOV file needs ffmpeg, and no working "
                  u"ffmpeg is set up. Choose WebM as the output format to keep transparency."_s);
    }
    // An ffmpeg must be on the PATH: findExecutable returns an empty string otherwise, which the
    // loop above shows to be notRunnable.
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const auto found = TransparentExport::capability(ffmpeg);
    EXPECT_NE(found, TransparentExport::Capability::notRunnable);
    // The wording is checked only where the installed ffmpeg lacks alpha support; with a capable
    // one this block is passed over.
    if (found == TransparentExport::Capability::noAlpha) {
        EXPECT_EQ(TransparentExport::unavailableMessage(ffmpeg, found),
                  u"Keeping transparency in an MP4 or MOV file needs ffmpeg 7.1 or later with an "
                  u"x265 4 encoder built with alpha support; the ffmpeg at "_s +
                      ffmpeg +
                      u" cannot encode HEVC with alpha. Choose WebM as the output format to keep "
                      u"transparency."_s);
    }
}
