#include "QtPrinting.h"

#include "automation/DeeplinkParser.h"
#include "automation/OpenWithHandler.h"
#include "automation/QueueRunner.h"
#include "automation/WatchSetting.h"
#include "automation/Watcher.h"
#include "engine/JobQueue.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/GifFacts.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs jobs the way `ovalith open` and `ovalith watch` do: through the watcher's queue to the
// background runner, with the GIF encoder built beside the tests.
class VideoToGifTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.install();
        prefs::runner::gifskiPath.write(TestEnvironment::buildDir() + u"/ovalith-gifski"_s);
        watcher.setRunner(&runner);
        watcher.setSettling(50);
    }
    // The order matters: the watcher stops first so that it brings in no further work, then events
    // already posted are delivered, and the history is flushed last so that it includes what those
    // events added.
    void TearDown() override {
        watcher.stopWatching();
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush(); // before the test's folders go
    }

    // Every job the runner finishes, until `count` have.
    QList<JobPtr> finishedJobs(qsizetype count) {
        QList<JobPtr> finished;
        QObject::connect(&runner, &BackgroundRunner::jobFinished, &runner,
                         [&](const JobPtr& job) { finished.append(job); });
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After two minutes the list comes back shorter than asked for, so callers assert
        // its size before they use first().
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() >= count; }, 120000));
        return finished;
    }

    static void expectGif(const JobPtr& job) {
        EXPECT_EQ(job->kind(), OutputKind::gif);
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
        const QString output = job->outputFileURL().toLocalFile();
        EXPECT_TRUE(output.endsWith(u".gif"_s)) << output.toStdString();
        const GifFacts facts = GifFacts::read(output);
        EXPECT_TRUE(facts.readable) << output.toStdString();
        EXPECT_EQ(facts.width, 64);
        EXPECT_EQ(facts.height, 48);
        // More than one frame tells a converted video from a single still picture of the right
        // size.
        EXPECT_GT(facts.frames.size(), 1);
    }

    // Members are destroyed in reverse order, so the watcher goes before the runner it points to,
    // and the runner before the queue it was built on. Keep this order when adding members.
    FakeDesktop desktop;
    JobQueue hud{RunPolicy::background()};
    QueueRunner runner{hud};
    Watcher watcher;
};

} // namespace

TEST_F(VideoToGifTest, AURLCommandAskingForGifConvertsTheVideo) {
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 64, 48, 0.5, 10);
    OpenWithHandler handler;
    const QList<JobPtr> jobs = DeeplinkParser(handler).jobsForURL(
        u"ovalith://open?path=%1&videoFormat=gif&quality=medium"_s.arg(clip));
    ASSERT_EQ(jobs.size(), 1);
    const auto gif = std::get<GifOutput>(jobs.first()->outputType());
    // The URL names no frame rate, so 30 is what the parser fills in.
    EXPECT_EQ(gif.fpsValue, 30);
    EXPECT_EQ(gif.gifQuality, VideoQuality(VideoQuality::Kind::medium));
    watcher.startWatching({}); // as `ovalith open` does: no folders, only the queue
    watcher.addJobs(jobs);
    const QList<JobPtr> finished = finishedJobs(1);
    ASSERT_EQ(finished.size(), 1);
    expectGif(finished.first());
}

TEST_F(VideoToGifTest, AWatchedFolderWhoseRecordAsksForGifConvertsItsVideos) {
    const QString folder = TestEnvironment::path(u"watched"_s);
    QDir().mkpath(folder);
    auto record = WatchSettings::addFolder(folder);
    ASSERT_TRUE(record);
    record->videoFormat = VideoFormat::gif;
    // The format was changed only in the local copy that addFolder returned. It has to be stored
    // before the next line reads the list for the watcher.
    ASSERT_TRUE(WatchSettings::edit(*record));
    watcher.startWatching(WatchSettings::read());
    // Made elsewhere and moved in, as a finished recording arrives.
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mov"_s), 64, 48, 0.5, 10);
    // Within one file system a rename puts the whole file in place in one step, so the watcher
    // cannot meet a half-written clip.
    ASSERT_TRUE(QFile::rename(clip, folder + u"/clip.mov"_s));
    const QList<JobPtr> finished = finishedJobs(1);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first()->inputFileURL().toLocalFile(), folder + u"/clip.mov"_s);
    EXPECT_EQ(std::get<GifOutput>(finished.first()->outputType()).fpsValue, 30);
    expectGif(finished.first());
}
