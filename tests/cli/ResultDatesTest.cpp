#include "CompressRun.h"
#include "platform/FileAttributes.h"
#include "settings/PreferenceStore.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// "Retain creation date" gave the result the input's birth time, which on Linux is when the file
// was copied here: a photo from 2019 copied today showed today. The result now carries the
// input's modification and access times, as they were before the job read the input.
TEST(ResultDates, RetainCreationDateCarriesTheInputsModificationAndAccessTimes) {
    const QString folder = TestEnvironment::path(u"in"_s);
    // 2019-06-01 and 2020-02-03, with nanoseconds.
    const FileAttributes::FileTimes old{1'580'688'000'123'456'789, 1'559'347'200'987'654'321};
    const struct {
        const char* what;
        QString input;
        QByteArrayList options;
        const char16_t* result;
    } cases[] = {
        {"a video, kept",
         MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 0.4, 10),
         {"--video-quality", "acceptable"},
         u"clip_min.mp4"},
        {"an image, converted and removed",
         MediaFixtures::image(folder + u"/shot.png"_s, 120, 80),
         {"--image-format", "webp", "--remove-input", "--name-format", ""},
         u"shot.webp"},
        {"a GIF, kept",
         MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 32, 24, 3),
         {},
         u"anim_min.gif"},
    };
    const qint64 started = QDateTime::currentMSecsSinceEpoch() * 1'000'000 - 1'000'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileAttributes::setTimes(c.input, old));
        const CompressRun run = CompressRun::with(
            QByteArrayList{"--set", "retainCreationDate=true", "--name-format", "_min"} +
            c.options + QByteArrayList{raw(c.input)});
        EXPECT_EQ(run.status, exitSuccess) << run.out.toStdString() << run.err.toStdString();
        const QString result = folder + u'/' + QString::fromUtf16(c.result);
        ASSERT_TRUE(QFileInfo::exists(result)) << run.out.toStdString();
        const auto times = FileAttributes::timesOf(result);
        ASSERT_TRUE(times);
        EXPECT_EQ(times->modifiedNanoseconds, old.modifiedNanoseconds);
        // Set too, though any later read of the result (the history's look at a video) may
        // move it on, as reading does on a file system with access times.
        EXPECT_TRUE(times->accessedNanoseconds == old.accessedNanoseconds ||
                    times->accessedNanoseconds > started)
            << times->accessedNanoseconds;
    }
    // Off, the result is dated when it was made.
    PreferenceStore::clearOverrides();
    const QString fresh = MediaFixtures::image(folder + u"/fresh.png"_s, 120, 80);
    ASSERT_TRUE(FileAttributes::setTimes(fresh, old));
    CompressRun::with({"--image-format", "webp", "--name-format", "", raw(fresh)});
    const auto made = FileAttributes::timesOf(folder + u"/fresh.webp"_s);
    ASSERT_TRUE(made);
    EXPECT_GT(made->modifiedNanoseconds, old.modifiedNanoseconds);
}
