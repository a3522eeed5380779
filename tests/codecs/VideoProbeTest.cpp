/*
 * Has the fixtures write small media files, passes each path to MediaProbe::probe and compares the
 * returned MediaInfo with what the file was made to hold. Readable clips are checked fact by fact
 * from a table, paths that give nothing usable must come back without any facts, and a file with
 * sound alone must be readable yet have no video. Files are written under TestEnvironment::path.
 */
#include "codecs/MediaProbe.h"

#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"
#include "support/VideoFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using VideoFixtures::Clip;

namespace {
QString work(const char* name) {
    return TestEnvironment::path(QString::fromUtf8(name));
}
} // namespace

TEST(VideoProbe, FactsOfReadableClips) {
    // The rows write their clips while the table is being initialised, so all files exist before
    // the first probe. The fifth value of a Clip is its number of audio tracks; rows that leave it
    // out expect 0.
    const struct Case {
        QString path;
        int width, height;
        double fps;
        int audio;
        double seconds;
        bool alpha;
        const char* codec;
    } cases[] = {
        {VideoFixtures::clip(work("full hd.mp4"), VideoFixtures::Clip{1920, 1080, u"60"_s, 0.2, 1}),
         1920, 1080, 60, 1, 0.2, false, "h264"},
        {VideoFixtures::clip(work("portrait.mp4"), VideoFixtures::Clip{1080, 1920, u"30"_s, 0.1}),
         1080, 1920, 30, 0, 0.1, false, "h264"},
        {VideoFixtures::clip(work("two tracks.mov"), VideoFixtures::Clip{160, 120, u"10"_s, 1, 2}),
         160, 120, 10, 2, 1, false, "h264"},
        {VideoFixtures::clip(work("ntsc.mp4"), VideoFixtures::Clip{160, 120, u"30000/1001"_s, 0.5}),
         160, 120, 29.97, 0, 0.5, false, "h264"},
        {VideoFixtures::clip(work("clip.webm"), VideoFixtures::Clip{160, 120, u"10"_s, 0.5, 1}),
         160, 120, 10, 1, 0.5, false, "vp9"},
        {VideoFixtures::clip(work("clip.mkv"), VideoFixtures::Clip{160, 120, u"10"_s, 0.5, 1}), 160,
         120, 10, 1, 0.5, false, "h264"},
        {VideoFixtures::alphaClip(work("alpha.mov")), 96, 64, 10, 0, 0.5, true, "qtrle"},
        {VideoFixtures::alphaClip(work("alpha.webm")), 96, 64, 10, 0, 0.5, true, "vp9"},
        // Natural size: as stored, before the display turn.
        {VideoFixtures::rotatedClip(work("rotated.mp4")), 160, 96, 10, 0, 0.3, false, "h264"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const MediaInfo info = MediaProbe::probe(c.path);
        EXPECT_TRUE(info.readable);
        ASSERT_TRUE(info.hasVideo());
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // An ASSERT leaves the whole test, not just this round, so later rows go unchecked; it has
        // to come before the optional is dereferenced.
        ASSERT_TRUE(info.frameRate);
        // 30000/1001 is about 29.97003, which passes against 29.97, while a rate rounded to 30
        // would be off by 0.03 and fail.
        EXPECT_NEAR(*info.frameRate, c.fps, 0.01);
        EXPECT_EQ(info.audioTrackCount, c.audio);
        ASSERT_TRUE(info.duration);
        // A frame lasts 0.1 s at 10 frames a second, so a duration wrong by one whole frame fails
        // there.
        EXPECT_NEAR(*info.duration, c.seconds, 0.06);
        EXPECT_EQ(info.hasAlpha, c.alpha);
        EXPECT_EQ(info.videoCodec, QString::fromLatin1(c.codec));
    }
}

TEST(VideoProbe, UnreadableFilesGiveNoFacts) {
    const QString whole =
        VideoFixtures::clip(work("whole.mp4"), VideoFixtures::Clip{160, 120, u"10"_s, 1});
    const QString paths[] = {
        MediaFixtures::truncatedCopy(whole, work("truncated.mp4")),
        MediaFixtures::emptyFile(work("empty.mov")),
        MediaFixtures::textFile(work("notes.mp4")),
        work("missing.mp4"),
        TestEnvironment::path({}),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const MediaInfo info = MediaProbe::probe(path);
        EXPECT_FALSE(info.readable);
        EXPECT_FALSE(info.hasVideo());
        EXPECT_FALSE(info.frameRate);
        EXPECT_FALSE(info.duration);
        EXPECT_EQ(info.audioTrackCount, 0);
        EXPECT_FALSE(info.hasAlpha);
    }
}

TEST(VideoProbe, SoundOnlyFileHasNoVideoFacts) {
    const QString path = work("sound.m4a");
    // The sine source has no end of its own; "-t 0.5" stops it and gives the duration expected
    // below.
    ASSERT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine"_s, u"-t"_s, u"0.5"_s, path}));
    const MediaInfo info = MediaProbe::probe(path);
    EXPECT_TRUE(info.readable);
    EXPECT_FALSE(info.hasVideo());
    EXPECT_FALSE(info.frameRate);
    EXPECT_EQ(info.audioTrackCount, 1);
    ASSERT_TRUE(info.duration);
    EXPECT_NEAR(*info.duration, 0.5, 0.05);
}
