/*
 * Compresses small generated media files with the real tools and checks the results on disk as
 * well as the report. One test sends a whole folder through and expects its inputs to stay
 * untouched; the other turns on removal of inputs and mixes a good clip with a truncated one. Both
 * work inside the folders that TestEnvironment provides.
 */
#include "CompressRun.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
using Result = CompressRun;
Result compress(const QByteArrayList& arguments) {
    return CompressRun::with(arguments);
}
} // namespace

// The whole flow with the real tools: a video, an image and a GIF in one folder.
TEST(CompressEndToEnd, CompressesAFolderWithTheRealToolsAndReportsEachFile) {
    const QString folder = TestEnvironment::path(u"media"_s);
    const QString clip = MediaFixtures::videoClip(folder + u"/clip one.mp4"_s, 160, 120, 1.0, 10);
    const QString photo = MediaFixtures::image(folder + u"/photo.jpg"_s, 320, 240);
    const QString gif = MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 64, 48, 4);
    // Taken before the run, so that the comparison at the end would notice an input that was
    // overwritten.
    const qint64 clipSize = QFileInfo(clip).size();

    const Result result = compress({"--set", "outputFileNameFormat=_small", "--set",
                                    "videoQuality=Acceptable", "--set", "outputImageFormat=webp",
                                    raw(folder)});
    EXPECT_EQ(result.status, exitSuccess) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(u"3 succeeded, 0 failed"_s)) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(u"OK "_s + clip + u" -> "_s + folder + u"/clip one_small.mp4"_s))
        << result.out.toStdString();
    EXPECT_TRUE(QFileInfo(folder + u"/photo_small.webp"_s).size() > 0);
    // The GIF may end up under the suffixed name or under a numbered one; either is accepted as
    // long as the file is not empty.
    EXPECT_TRUE(QFileInfo(folder + u"/anim_small.gif"_s).size() > 0 ||
                QFileInfo(folder + u"/anim 1.gif"_s).size() > 0);
    EXPECT_EQ(QFileInfo(clip).size(), clipSize); // inputs are left as they were
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_TRUE(QFile::exists(gif));
}

TEST(CompressEndToEnd, RemovedInputsGoToTheTrashOnlyAfterAGoodResult) {
    const QString good = MediaFixtures::videoClip(TestEnvironment::path(u"good.mp4"_s), 160, 120);
    const QString bad = MediaFixtures::truncatedCopy(good, TestEnvironment::path(u"bad.mp4"_s));
    const Result result = compress({"--set", "removeFileAfterCompress=true", "--set",
                                    "videoQuality=Acceptable", raw(good), raw(bad)});
    // One failed file is enough for a failure status, even though good.mp4 was compressed.
    EXPECT_EQ(result.status, exitFailure) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(u"FAILED "_s + bad)) << result.out.toStdString();
    EXPECT_TRUE(QFile::exists(bad));
    // A failed job must leave no partial result behind under a numbered name.
    EXPECT_FALSE(QFile::exists(TestEnvironment::path(u"bad 1.mp4"_s)));
    EXPECT_TRUE(QFile::exists(TestEnvironment::trashFolder() + u"/good.mp4"_s));
    EXPECT_TRUE(QFileInfo(good).size() > 0); // the result took the input's name
}
