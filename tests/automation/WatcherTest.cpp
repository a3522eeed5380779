#include "AutomationDoubles.h"
#include "QtPrinting.h"

#include "automation/QueueRunner.h"
#include "automation/WatchSetting.h"
#include "platform/FileAttributes.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

void touch(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

void rename(const QString& from, const QString& to) {
    // A plain rename(2), which replaces an existing name as copy tools do.
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << from.toStdString();
}

QStringList inputPaths(const QList<JobPtr>& jobs) {
    QStringList paths;
    for (const JobPtr& job : jobs)
        paths.append(job->inputFileURL().toLocalFile());
    return paths;
}

class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.install();
        QDir().mkpath(folder);
        watcher.setRunner(&runner);
        watcher.setNotchPanel(&panel);
        watcher.setSettling(quietMs);
    }

    WatchSetting watch(const QString& path) {
        auto record = WatchSettings::addFolder(path);
        EXPECT_TRUE(record);
        return record.value_or(WatchSetting{});
    }
    void start() { watcher.startWatching(WatchSettings::read()); }
    // Waits for the next hand-over; the batch, or nothing after the time-out.
    QList<JobPtr> nextBatch(int timeoutMs = 5000) {
        QSignalSpy spy(&watcher, &Watcher::handedOver);
        if (!spy.wait(timeoutMs))
            return {};
        return spy.first().first().value<QList<JobPtr>>();
    }
    QString in(const QString& name) const { return folder + u'/' + name; }
    // Every job handed over until `count` have come, or none came for a while.
    QList<JobPtr> collect(qsizetype count, int timeoutMs = 5000) {
        QList<JobPtr> all;
        while (all.size() < count) {
            const QList<JobPtr> batch = nextBatch(timeoutMs);
            if (batch.isEmpty())
                break;
            all += batch;
        }
        return all;
    }

    // Short, so that tests do not wait long; the monitor's own tests use a clock of their own.
    static constexpr int quietMs = 50;

    FakeDesktop desktop;
    QString folder = TestEnvironment::path(u"watched"_s);
    RecordingRunner runner;
    RecordingPanel panel;
    ObservedWatcher watcher;
};

} // namespace

TEST_F(WatcherTest, FilesOfTheAskedKindsBecomeOneBatchAndTheNextOneJoinsTheRun) {
    WatchSetting record = watch(folder);
    record.fileType = WatchSetting::FileType::video;
    ASSERT_TRUE(WatchSettings::edit(record));
    prefs::outputFileNameFormat.write(u"_stored"_s);
    start();

    touch(in(u"a.mov"_s));
    touch(in(u"still.png"_s));        // not a video
    touch(in(u"anim.gif"_s));         // GIF files never
    touch(in(u"b.mp4.crdownload"_s)); // partial download: unsupported
    touch(in(u"b.mp4"_s));
    const QList<JobPtr> first = nextBatch();
    // Files seen in one change are reported in the folder's listing order.
    QStringList expected = watcher.reported();
    expected.removeIf(
        [&](const QString& path) { return path != in(u"a.mov"_s) && path != in(u"b.mp4"_s); });
    ASSERT_EQ(expected.size(), 2);
    ASSERT_EQ(inputPaths(first), expected);
    const JobPtr a = first.at(expected.indexOf(in(u"a.mov"_s)));
    const auto video = std::get<VideoOutput>(a->outputType());
    EXPECT_TRUE(video.hasAudio);
    EXPECT_FALSE(video.preserveTransparency);
    EXPECT_EQ(a->outputFileURL().toLocalFile(), in(u"a_stored.mov"_s));
    ASSERT_EQ(runner.handOvers.size(), 1);
    EXPECT_FALSE(runner.handOvers.first().appended);
    EXPECT_EQ(panel.shown, QStringList{folder + u" expanded"_s});

    // The runner is still busy: the next batch joins its pass and shows no panel again.
    touch(in(u"c.mkv"_s));
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{in(u"c.mkv"_s)});
    ASSERT_EQ(runner.handOvers.size(), 2);
    EXPECT_TRUE(runner.handOvers.last().appended);
    EXPECT_EQ(panel.shown.size(), 1);
    EXPECT_TRUE(watcher.pendingJobs().isEmpty());
}

TEST_F(WatcherTest, RecordEditAppliesToTheNextFileAndARemovedRecordIsIgnored) {
    WatchSetting record = watch(folder);
    prefs::notchStyle.write(NotchStyle::none);
    start();
    touch(in(u"one.mov"_s));
    const QList<JobPtr> first = nextBatch();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(std::get<VideoOutput>(first.first()->outputType()).videoQuality,
              VideoQuality(VideoQuality::Kind::high));
    EXPECT_TRUE(panel.shown.isEmpty()); // "none": no panel

    record.videoQuality = VideoQuality::Kind::acceptable;
    record.outputFileNameFormat = u"_small"_s;
    record.removeAudio = true;
    ASSERT_TRUE(WatchSettings::edit(record)); // no restart
    runner.running = false;
    touch(in(u"two.mov"_s));
    const QList<JobPtr> second = nextBatch();
    ASSERT_EQ(second.size(), 1);
    const auto video = std::get<VideoOutput>(second.first()->outputType());
    EXPECT_EQ(video.videoQuality, VideoQuality(VideoQuality::Kind::acceptable));
    EXPECT_TRUE(video.removeAudio);
    EXPECT_EQ(second.first()->outputFileURL().toLocalFile(), in(u"two_small.mov"_s));

    ASSERT_TRUE(WatchSettings::remove(record.id));
    touch(in(u"three.mov"_s));
    EXPECT_TRUE(nextBatch(1000).isEmpty());
    EXPECT_EQ(watcher.reported().size(), 3); // its monitor still runs and reports
    EXPECT_TRUE(watcher.pendingJobs().isEmpty());
}

// Another Ovalith process (a command line run, the other watcher) knows nothing of this one's
// runner: its results carry a mark instead.
TEST_F(WatcherTest, AResultMarkedByAnyOvalithProcessIsNotCompressedAgain) {
    watch(folder);
    start();
    const QString staged = TestEnvironment::path(u"staged.png"_s);
    touch(staged);
    ASSERT_TRUE(FileAttributes::markAsResult(staged));
    ASSERT_TRUE(QFile::rename(staged, in(u"other process.png"_s))); // as results are published
    touch(in(u"fresh.png"_s));
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{in(u"fresh.png"_s)});
}

TEST_F(WatcherTest, ResultsListedInARunnerAreNotCompressedAgain) {
    watch(folder);
    const auto foreign =
        std::make_shared<Job>(QUrl::fromLocalFile(TestEnvironment::path(u"elsewhere/x.mov"_s)),
                              VideoOutput{}, OutputFolder::custom, folder, u"_main"_s, false);
    watcher.setForegroundJobs([foreign] { return QList<JobPtr>{foreign}; });
    const auto background =
        std::make_shared<Job>(QUrl::fromLocalFile(in(u"y.png"_s)), ImageOutput{},
                              OutputFolder::same, QString(), u"_bg"_s, false);
    runner.setListed({background});
    start();
    touch(foreign->outputFileURL().toLocalFile());
    touch(background->outputFileURL().toLocalFile());
    touch(in(u"fresh.png"_s));
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{in(u"fresh.png"_s)});
    EXPECT_EQ(watcher.reported().size(), 3);
}

TEST_F(WatcherTest, RealRunWritingIntoTheWatchedFolderComesBackOnce) {
    // A record writing next to its inputs: the result lands in the watched folder, is reported,
    // and is recognised as the application's own.
    watch(folder);
    FakeToolQueue manager{RunPolicy::background()}; // writes its result where the job says
    manager.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    QueueRunner realRunner(manager);
    QSignalSpy finished(&realRunner, &BackgroundRunner::runFinished);
    watcher.setRunner(&realRunner);
    start();
    MediaFixtures::textFile(in(u"clip.mp4"_s), QByteArray(100, 'v'));
    const QList<JobPtr> batch = nextBatch();
    ASSERT_EQ(batch.size(), 1);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(batch.first()->error()) << batch.first()->error()->toStdString();
    const QString output = batch.first()->outputFileURL().toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(output));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.reported().contains(output); }, 5000));
    EXPECT_TRUE(nextBatch(1000).isEmpty());
}

TEST_F(WatcherTest, BurstOfAThousandFilesIsOneBatchInReportOrder) {
    watch(folder);
    start();
    const QString staging = TestEnvironment::path(u"staging"_s);
    QDir().mkpath(staging);
    for (int i = 0; i < 1000; ++i)
        touch(staging + u"/clip%1.mp4"_s.arg(i, 4, 10, QChar(u'0')));
    // Copied at once: moved in one after another, as a file manager drops a selection.
    const QStringList names = QDir(staging).entryList(QDir::Files);
    for (const QString& name : names)
        ASSERT_TRUE(QFile::rename(staging + u'/' + name, in(name)));
    const QList<JobPtr> batch = nextBatch(15000);
    ASSERT_EQ(batch.size(), 1000);
    const QStringList handed = inputPaths(batch);
    EXPECT_EQ(handed, watcher.reported());
    EXPECT_EQ(QSet<QString>(handed.cbegin(), handed.cend()).size(), 1000);
    EXPECT_EQ(runner.handOvers.size(), 1);
}

TEST_F(WatcherTest, AFileStillBeingWrittenIsHandedOverOnlyWhenComplete) {
    watch(folder);
    start();
    // A slow copy that pauses, holding the file open, for longer than the quiet period and the
    // batching wait together.
    QFile growing(in(u"big.mov"_s));
    ASSERT_TRUE(growing.open(QIODevice::WriteOnly));
    growing.write(QByteArray(4000, 'v'));
    growing.flush();
    touch(in(u"small.mov"_s)); // arrives later, complete at once
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{in(u"small.mov"_s)});
    QTest::qWait(Watcher::debounceMilliseconds + 2 * quietMs);
    growing.write(QByteArray(4000, 'v'));
    growing.close();

    const QList<JobPtr> later = nextBatch();
    ASSERT_EQ(inputPaths(later), QStringList{in(u"big.mov"_s)});
    EXPECT_EQ(later.first()->inputFileSize(), 8000); // made from the finished file
    EXPECT_EQ(runner.handOvers.size(), 2);
}

// A download resumed after a pause changes the file while its job reads it: the job discards
// what it made, and the file goes round again, made afresh from what it holds then.
TEST_F(WatcherTest, AFileThatChangedWhileItsJobReadItIsTakenAgain) {
    watch(folder);
    start();
    touch(in(u"clip.mov"_s), QByteArray(100, 'v'));
    const QList<JobPtr> first = nextBatch();
    ASSERT_EQ(first.size(), 1);
    touch(in(u"other.mov"_s));
    const QList<JobPtr> second = nextBatch();
    ASSERT_EQ(second.size(), 1);

    touch(in(u"clip.mov"_s), QByteArray(300, 'v')); // the rest of the download
    first.first()->setInputChangedWhileRunning();
    emit runner.jobFinished(first.first());
    emit runner.jobFinished(second.first()); // a job that went well is not taken again
    const QList<JobPtr> again = nextBatch();
    ASSERT_EQ(inputPaths(again), QStringList{in(u"clip.mov"_s)});
    EXPECT_NE(again.first()->id(), first.first()->id());
    EXPECT_EQ(again.first()->inputFileSize(), 300);
    EXPECT_TRUE(nextBatch(3 * Watcher::debounceMilliseconds).isEmpty());
}

TEST_F(WatcherTest, FilesArrivingTheUsualWaysAreCompressedOnceUnderTheirFinalNames) {
    touch(in(u"old.png"_s));             // there before watching began
    touch(in(u"e.png"_s), QByteArray()); // a browser's empty placeholder for a download
    const QString staging = TestEnvironment::path(u"staging"_s);
    QDir().mkpath(staging);
    watch(folder);
    start();

    touch(in(u"a.part"_s), "aaaa"); // a temporary name renamed into place
    rename(in(u"a.part"_s), in(u"a.png"_s));
    touch(in(u"b.tmp"_s), "bbbb");
    rename(in(u"b.tmp"_s), in(u"b.mov"_s));
    touch(in(u".c.png.AbCd12"_s), "cccc"); // rsync's hidden temporary name
    rename(in(u".c.png.AbCd12"_s), in(u"c.png"_s));
    touch(staging + u"/d.png"_s, "dddd"); // moved in from another folder
    rename(staging + u"/d.png"_s, in(u"d.png"_s));
    touch(in(u"e.png.part"_s), "eeee"); // the download takes the placeholder's name
    QTest::qWait(2 * quietMs);          // (after its temporary name has been seen on its own)
    rename(in(u"e.png.part"_s), in(u"e.png"_s));
    touch(in(u"f.mp4.crdownload"_s), "ffff");
    rename(in(u"f.mp4.crdownload"_s), in(u"f.mp4"_s));
    touch(in(u"g.png"_s), "gggg"); // a plain copy

    const QStringList expected{in(u"a.png"_s), in(u"b.mov"_s), in(u"c.png"_s), in(u"d.png"_s),
                               in(u"e.png"_s), in(u"f.mp4"_s), in(u"g.png"_s)};
    QStringList handed = inputPaths(collect(expected.size()));
    handed.sort();
    EXPECT_EQ(handed, expected);

    // Renaming files the folder already had makes no new job: neither one there from the start
    // nor one already compressed.
    rename(in(u"old.png"_s), in(u"old-renamed.png"_s));
    rename(in(u"g.png"_s), in(u"g-renamed.png"_s));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return watcher.reported().contains(in(u"g-renamed.png"_s)); }, 5000));
    EXPECT_TRUE(nextBatch(Watcher::debounceMilliseconds + 500).isEmpty());
    EXPECT_TRUE(watcher.pendingJobs().isEmpty());
}

TEST_F(WatcherTest, JobsGatheringForABatchGoOnWhenWatchingStartsOver) {
    // The desktop application waits for its turn without folders, an ovalith:// command adds a
    // job, and the turn comes before the job's half second is over.
    watcher.startWatching({});
    const auto fromURL = std::make_shared<Job>(QUrl::fromLocalFile(in(u"url.mov"_s)), VideoOutput{},
                                               OutputFolder::same, QString(), u"_u"_s, false);
    watcher.addJobs({fromURL});
    QCoreApplication::processEvents(); // the half second has begun
    watch(folder);
    start();
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{in(u"url.mov"_s)});
}

TEST_F(WatcherTest, TwoFoldersReportingAtOnceLoseNothingAndKeepEachFoldersOrder) {
    const QString other = TestEnvironment::path(u"other"_s);
    QDir().mkpath(other);
    watch(folder);
    watch(other);
    start();
    ASSERT_EQ(watcher.monitorCount(), 2);
    // URL commands add to the same queue from the main thread meanwhile.
    const auto fromURL = std::make_shared<Job>(QUrl::fromLocalFile(in(u"url.mov"_s)), VideoOutput{},
                                               OutputFolder::same, QString(), u"_u"_s, false);
    std::thread a([&] {
        for (int i = 0; i < 200; ++i)
            touch(in(u"a%1.mov"_s.arg(i)));
    });
    std::thread b([&] {
        for (int i = 0; i < 200; ++i)
            touch(other + u"/b%1.png"_s.arg(i));
    });
    watcher.addJobs({fromURL});
    a.join();
    b.join();
    QList<JobPtr> all;
    while (all.size() < 401) {
        const QList<JobPtr> batch = nextBatch(5000);
        if (batch.isEmpty())
            break;
        all += batch;
    }
    ASSERT_EQ(all.size(), 401);
    const QStringList reported = watcher.reported();
    const auto ofFolder = [](const QStringList& paths, const QString& dir) {
        QStringList kept;
        for (const QString& path : paths)
            if (QFileInfo(path).absolutePath() == dir)
                kept.append(path);
        return kept;
    };
    QStringList handed = inputPaths(all);
    handed.removeOne(in(u"url.mov"_s));
    EXPECT_EQ(ofFolder(handed, folder), ofFolder(reported, folder));
    EXPECT_EQ(ofFolder(handed, other), ofFolder(reported, other));
    EXPECT_EQ(ofFolder(handed, folder).size(), 200);
    EXPECT_EQ(ofFolder(handed, other).size(), 200);
}

TEST(QueueRunnerTest, JobsAppendedAsThePassEndsAndRepeatedInputsStillRun) {
    FakeDesktop desktop;
    desktop.install();
    FakeToolQueue manager{RunPolicy::background()};
    const QString record = TestEnvironment::path(u"runs.txt"_s);
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--bytes"_s, u"10"_s};
    };
    QueueRunner runner(manager);
    const auto makeJob = [](const QString& name) {
        return std::make_shared<Job>(QUrl::fromLocalFile(MediaFixtures::textFile(
                                         TestEnvironment::path(name), QByteArray(100, 'x'))),
                                     ImageOutput{ImageQuality::good, ImageFormat::jpg},
                                     OutputFolder::same, QString(), u"_o"_s, false);
    };
    const JobPtr first = makeJob(u"a.jpg"_s);
    const JobPtr late = makeJob(u"b.jpg"_s);
    const JobPtr again = makeJob(u"a.jpg"_s); // same input as a listed job
    QList<JobPtr> finished;
    QObject::connect(&runner, &BackgroundRunner::jobFinished, &runner, [&](const JobPtr& job) {
        finished.append(job);
        if (job == first) // the pass has read its list for the last time, or is about to
            runner.appendJobs({late, again});
    });
    QSignalSpy done(&runner, &BackgroundRunner::runFinished);
    runner.replaceJobsAndRun({first});
    EXPECT_TRUE(runner.isRunning());
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(runner.isRunning());
    // The appended jobs may run side by side and finish in either order.
    ASSERT_EQ(finished.size(), 3);
    EXPECT_EQ(finished.first(), first);
    EXPECT_TRUE(finished.contains(late) && finished.contains(again));
    EXPECT_EQ(RunnerHarness::runCount(record), 3);
}

TEST_F(WatcherTest, ARunningWatchFollowsFoldersAddedAndRemovedByAnotherProcess) {
    const QString added = TestEnvironment::path(u"added"_s);
    QDir().mkpath(added);
    const WatchSetting first = watch(folder);
    start();
    watcher.followStoredList();
    QSignalSpy addedSpy(&watcher, &Watcher::folderAdded);
    QSignalSpy removedSpy(&watcher, &Watcher::folderRemoved);

    // Another process adds a folder to the stored list.
    QProcess other;
    other.start(TestEnvironment::buildDir() + u"/ovalith"_s, {u"watch"_s, u"--add"_s, added});
    ASSERT_TRUE(other.waitForFinished(60000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    ASSERT_TRUE(addedSpy.wait(5000));
    EXPECT_EQ(addedSpy.first().first().toString(), added);
    EXPECT_EQ(watcher.monitorCount(), 2);
    touch(added + u"/late.png"_s);
    EXPECT_EQ(inputPaths(nextBatch()), QStringList{added + u"/late.png"_s});

    // A list that does not decode keeps what is watched; a removal ends that folder's monitor.
    const QString stored = prefs::watchSettings.read();
    prefs::watchSettings.write(u"[{\"id\":"_s);
    QTest::qWait(500);
    EXPECT_EQ(watcher.monitorCount(), 2);
    EXPECT_TRUE(removedSpy.isEmpty());
    prefs::watchSettings.write(stored);
    ASSERT_TRUE(WatchSettings::remove(first.id));
    ASSERT_TRUE(removedSpy.wait(5000));
    EXPECT_EQ(removedSpy.first().first().toString(), folder);
    EXPECT_EQ(watcher.monitorCount(), 1);
    EXPECT_EQ(addedSpy.size(), 1); // the other folder was not started again
}

TEST_F(WatcherTest, FoldersThatCannotBeWatchedOrGoAwayAreNamedInALine) {
    const QString missing = TestEnvironment::path(u"missing"_s);
    watch(folder);
    WatchSetting gone = WatchSetting::newRecord(missing); // stored by hand: the folder is gone
    WatchSettings::write(WatchSettings::read() << gone);
    QStringList lines;
    QObject::connect(&watcher, &Watcher::folderProblem, &watcher,
                     [&](const QString& line) { lines.append(line); });
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lines.isEmpty(); }, 5000));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.size() >= 2; }, 5000));
    EXPECT_EQ(lines,
              (QStringList{u"Cannot watch "_s + missing + u": the folder does not exist."_s,
                           u"Stopped watching "_s + folder + u": the folder was deleted."_s}));
}
