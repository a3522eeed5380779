/*
 * Runs whole job queues against a fake command-line tool and a fake desktop, and checks the
 * resulting files, errors, signals and desktop calls. A test describes the tool's behaviour
 * through toolArguments, adds jobs, and lets RunnerHarness::runToEnd carry the run to its end.
 * Signal handlers are connected before that call, and some of them add jobs, change settings or
 * stop the run while it is under way. Input files are normally written before their jobs, because
 * a job takes its input's size when it is built and the retry logic compares results with it. The
 * last test covers JobFactory, which turns URLs and options into jobs.
 */
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "history/CompressionHistoryStore.h"
#include "platform/DesktopServices.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/xattr.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// The default of 100 bytes is the size results are measured against: a video result of 10 to 60
// bytes is accepted, one of 120 or more is encoded again. The content is filler, so a test that
// needs a duration makes a real clip instead.
QString file(const QString& relative, qint64 bytes = 100) {
    return MediaFixtures::textFile(TestEnvironment::path(relative), QByteArray(bytes, 'i'));
}

// The "_out" suffix keeps the wanted name apart from the input's, clip.mp4 giving clip_out.mp4. A
// test that wants the two to collide passes an empty format.
JobPtr job(const QString& input, const OutputType& type, bool removeInput = false,
           const QString& format = u"_out"_s) {
    return std::make_shared<Job>(QUrl::fromLocalFile(input), type, OutputFolder::same, QString(),
                                 format, removeInput);
}

VideoOutput video(VideoQuality quality = K::high, VideoFormat format = VideoFormat::mp4) {
    return VideoOutput{quality, VideoDimension::same, format};
}

const ImageOutput image{ImageQuality::good, ImageFormat::jpg, ImageDimension::same};

// GoogleTest builds a new fixture for each test, so queue and desktop log start fresh. The desktop
// is declared before the queue and therefore destroyed after it. SetUp installs it before the test
// body can start a run.
class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.install(); }
    FakeDesktop desktop;
    FakeToolQueue manager;
    QString record = TestEnvironment::path(u"runs.txt"_s);
};

} // namespace

// The input has 100 bytes. The first run gives 150 and the second 120, both too large; the third
// gives 60 and ends the retries. Two steps down the ladder lead from highest to acceptable.
TEST_F(MainQueueTest, VideoIsEncodedAgainAtLowerQualityUntilSmaller) {
    const auto j = job(file(u"clip.mp4"_s, 100), video(K::highest));
    // The tool notes its runs in the record file, which is how they are counted; the listed sizes
    // are used one per run.
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--bytes"_s, u"150,120,60"_s};
    };
    QStringList statuses;
    // With the queue as context object, Qt calls the handler in the queue's own thread, so the
    // list needs no lock.
    QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager,
                     [&](const JobPtr& changed) { statuses.append(changed->status()); });
    manager.addJobs({j});
    RunnerHarness::runToEnd(manager);

    EXPECT_EQ(RunnerHarness::runCount(record), 3);
    EXPECT_FALSE(j->error());
    // A retry writes the lowered quality back into the job, so afterwards the job tells which
    // quality made the result.
    EXPECT_EQ(std::get<VideoOutput>(j->outputType()).videoQuality, VideoQuality(K::acceptable));
    EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).size(), 60);
    EXPECT_TRUE(statuses.contains(u"Preparing"_s));
    // Three runs mean two retries; the first run does not count as one.
    EXPECT_EQ(statuses.count(u"Retrying"_s), 2);
}

TEST_F(MainQueueTest, RetryLadderEndsAndKeepsTheLastResultEvenIfLarger) {
    // The size is unknown at creation (the file appears later), so every result counts as
    // larger and the whole ladder is walked: high, medium, acceptable, 35, 40.
    const QString path = TestEnvironment::path(u"late.mp4"_s);
    // The job must be built before the file is written. The other way round its size would be
    // known to be 10.
    const auto j = job(path, video(K::high));
    file(u"late.mp4"_s, 10);
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record};
    };
    manager.addJobs({j});
    RunnerHarness::runToEnd(manager);
    // One run for each of the five rungs, the starting quality included.
    EXPECT_EQ(RunnerHarness::runCount(record), 5);
    EXPECT_EQ(std::get<VideoOutput>(j->outputType()).videoQuality, VideoQuality::custom(40));
    EXPECT_TRUE(QFileInfo::exists(j->outputFileURL().toLocalFile()));
    // Running out of rungs is no error: the last result stays and the job counts as done.
    EXPECT_FALSE(j->error());
}

// All three results are 500 bytes against inputs of 100, so the output kind alone decides whether
// a job is run again.
TEST_F(MainQueueTest, OnlyVideosAndGifCompressionsAreRetried) {
    const auto gif = job(file(u"anim.gif"_s, 100), GifCompressOutput{K::acceptable});
    const auto still = job(file(u"photo.png"_s, 100), image);
    const auto conversion = job(file(u"clip.mov"_s, 100), GifOutput{K::high, 10});
    const QString gifRecord = TestEnvironment::path(u"gif.txt"_s);
    manager.toolArguments = [&](const Job& j) {
        // The GIF compression gets a record file of its own; in a shared one its three runs could
        // not be told from the others.
        return QStringList{u"--record"_s, j.kind() == OutputKind::gifCompress ? gifRecord : record,
                           u"--bytes"_s, u"500"_s};
    };
    manager.addJobs({gif, still, conversion});
    RunnerHarness::runToEnd(manager);
    EXPECT_EQ(RunnerHarness::runCount(gifRecord), 3); // acceptable, 35, 40
    EXPECT_EQ(RunnerHarness::runCount(record), 2);    // one run each
}

// Covers three ways to fail: an exit status, a signal, and a normal exit with an empty result. The
// jobs ask for their inputs to be removed, so an input that is still there shows that failure
// cancels the removal.
TEST_F(MainQueueTest, FailingToolFailsTheJobRemovesItsOutputAndKeepsTheInput) {
    const QString exits = file(u"exits.mp4"_s);
    const QString killed = file(u"killed.mp4"_s);
    const QString silent = file(u"silent.mp4"_s);
    const auto a = job(exits, video(), true);
    const auto b = job(killed, video(), true);
    const auto c = job(silent, video(), true);
    manager.toolArguments = [&](const Job& j) {
        const QString name = QFileInfo(j.inputFileURL().toLocalFile()).fileName();
        if (name == u"exits.mp4")
            return QStringList{u"--exit"_s, u"3"_s, u"--stderr"_s,
                               u"frame=1\nInvalid data found\n"_s};
        if (name == u"killed.mp4")
            return QStringList{u"--signal"_s, u"9"_s};
        return QStringList{u"--bytes"_s, u"0"_s};
    };
    manager.addJobs({a, b, c});
    RunnerHarness::runToEnd(manager);

    // Of the two lines on stderr, the message quotes the one that explains the failure and not the
    // progress line "frame=1".
    EXPECT_EQ(a->error(), u"ovalith-fake-tool failed with exit status 3: Invalid data found"_s);
    EXPECT_EQ(b->error(), u"ovalith-fake-tool was stopped by signal 9"_s);
    EXPECT_EQ(c->error(), u"ovalith-fake-tool finished but wrote no result"_s);
    for (const auto& j : {a, b}) {
        EXPECT_FALSE(QFileInfo::exists(j->outputFileURL().toLocalFile()));
        EXPECT_TRUE(QFileInfo::exists(j->inputFileURL().toLocalFile()));
    }
    EXPECT_TRUE(QFileInfo::exists(silent));
    // The trash folder does not even exist, so nothing was moved there and back.
    EXPECT_FALSE(QDir(TestEnvironment::trashFolder()).exists());
}

// Each bad input has a single defect, so its message can come from one check: the folder has a
// video extension, the empty file too, and the text file has content. The good job comes last to
// show that earlier failures do not end the run.
TEST_F(MainQueueTest, InputsThatCannotBeUsedGetClearErrorsAndTheRunGoesOn) {
    QDir().mkpath(TestEnvironment::path(u"folder.mp4"_s));
    const auto missing = job(TestEnvironment::path(u"missing.mp4"_s), video());
    const auto empty = job(file(u"empty.mp4"_s, 0), video());
    const auto folder = job(TestEnvironment::path(u"folder.mp4"_s), video());
    const auto text = job(file(u"notes.txt"_s), video());
    const auto good = job(file(u"good.mp4"_s), video());
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--bytes"_s, u"50"_s};
    };
    manager.addJobs({missing, empty, folder, text, good});
    RunnerHarness::runToEnd(manager);
    EXPECT_EQ(missing->error(), u"Input file does not exist"_s);
    EXPECT_EQ(empty->error(), u"Input file is empty"_s);
    EXPECT_EQ(folder->error(), u"Input is a folder, not a file"_s);
    EXPECT_EQ(text->error(), u"File format is not supported"_s);
    EXPECT_FALSE(good->error());
}

// The tool succeeds here and its 10 bytes would pass as a smaller result, yet the message set
// while building the command wins. The single recorded run shows that such a job is not retried
// either.
TEST_F(MainQueueTest, BuildMessageBecomesTheErrorAlthoughTheToolRan) {
    manager.buildMessage = u"FFmpeg setting is not correct"_s;
    const auto j = job(file(u"clip.mp4"_s), video());
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({j});
    RunnerHarness::runToEnd(manager);
    EXPECT_EQ(RunnerHarness::runCount(record), 1);
    EXPECT_EQ(j->error(), u"FFmpeg setting is not correct"_s);
}

// Without a suffix and with the format kept, the wanted name is the input's own, so the job starts
// out as "clip 1.mp4". Once the input is in the Trash the name is free and the result moves to it.
TEST_F(MainQueueTest, RemovedInputGoesToTheTrashAndTheResultTakesItsName) {
    const QString input = file(u"clip.mp4"_s, 100);
    const auto j = job(input, video(K::high, VideoFormat::same), true, QString());
    EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).fileName(), u"clip 1.mp4"_s);
    manager.toolArguments = [&](const Job&) {
        // 40 bytes is below the input's 100, so the first run is accepted, and the size later
        // tells the result from the original at the same path.
        return QStringList{u"--bytes"_s, u"40"_s};
    };
    manager.addJobs({j});
    RunnerHarness::runToEnd(manager);
    EXPECT_FALSE(j->error());
    EXPECT_EQ(j->outputFileURL().toLocalFile(), input);
    EXPECT_EQ(QFileInfo(input).size(), 40);
    EXPECT_TRUE(QFileInfo::exists(TestEnvironment::trashFolder() + u"/clip.mp4"_s));
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::path(u"clip 1.mp4"_s)));
}

// Both jobs are built before either has run, so neither sees the other's file and both settle on
// a_out.jpg. The name has to be checked again when the job runs.
TEST_F(MainQueueTest, AResultNeverOverwritesAFileThatAppearedAfterTheJobWasMade) {
    const auto first = job(file(u"a.png"_s), image);
    const auto second = job(file(u"a.bmp"_s), image); // both were named a_out.jpg
    EXPECT_EQ(first->outputFileURL(), second->outputFileURL());
    manager.toolArguments = [&](const Job& j) {
        // Different sizes show whose result is in which file.
        return QStringList{u"--bytes"_s,
                           j.inputFileURL().path().endsWith(u".png"_s) ? u"11"_s : u"22"_s};
    };
    manager.addJobs({first, second});
    RunnerHarness::runToEnd(manager);
    EXPECT_NE(first->outputFileURL(), second->outputFileURL());
    EXPECT_EQ(QFileInfo(first->outputFileURL().toLocalFile()).size(), 11);
    // The collision name drops the suffix here too: "a 1.jpg", not "a_out 1.jpg".
    EXPECT_EQ(QFileInfo(second->outputFileURL().toLocalFile()).fileName(), u"a 1.jpg"_s);
    EXPECT_EQ(QFileInfo(second->outputFileURL().toLocalFile()).size(), 22);
}

// Stopping during the second of three jobs leaves one finished, one broken off and one never
// started.
TEST_F(MainQueueTest, TerminateStopsTheRunningToolAndKeepsOnlyEarlierJobs) {
    const auto one = job(file(u"one.mp4"_s), video());
    const auto two = job(file(u"two.mp4"_s), video(), true);
    const auto three = job(file(u"three.mp4"_s), video());
    manager.toolArguments = [&](const Job& j) {
        QStringList args{u"--record"_s, record, u"--bytes"_s, u"10"_s};
        // This sleep is longer than the 15 seconds allowed below, so the test can pass in time
        // just by the tool being stopped, not by waiting for it.
        if (j.inputFileURL().path().endsWith(u"two.mp4"_s))
            args << u"--sleep"_s << u"20000"_s;
        return args;
    };
    QObject::connect(&manager, &JobQueue::currentIndexChanged, &manager, [&] {
        // The index counts from 1, so 2 is the second job. The delay gives its tool time to start,
        // so that terminate() meets a running process.
        if (manager.currentIndex() == 2)
            QTimer::singleShot(300, &manager, [&] { manager.terminate(); });
    });
    manager.addJobs({one, two, three});
    QElapsedTimer timer;
    timer.start();
    RunnerHarness::runToEnd(manager);
    EXPECT_LT(timer.elapsed(), 15000);

    EXPECT_FALSE(one->error());
    EXPECT_EQ(two->error(), u"Compression stopped"_s);
    EXPECT_FALSE(QFileInfo::exists(two->outputFileURL().toLocalFile()));
    // The input survives although its removal was asked for, since the job did not succeed.
    EXPECT_TRUE(QFileInfo::exists(two->inputFileURL().toLocalFile()));
    // The third job's tool was never started.
    EXPECT_EQ(RunnerHarness::runCount(record), 2);
    // Delivers events still queued for this thread, so that the list is examined in its final
    // state.
    QCoreApplication::processEvents();
    // Both the stopped job and the one that never began leave the list.
    EXPECT_EQ(manager.jobs(), QList<JobPtr>{one});
    EXPECT_FALSE(manager.isRunning());
}

// Mixes an input that fails before its tool starts, a tool that fails, and two successes, and pins
// the full sequence of signals for them.
TEST_F(MainQueueTest, TheMainThreadHearsOfEachJobInTheOrderThingsHappened) {
    const auto missing = job(TestEnvironment::path(u"missing.mp4"_s), video());
    const auto first = job(file(u"first.mp4"_s), video());
    const auto failing = job(file(u"failing.mp4"_s), video());
    const auto last = job(file(u"last.mp4"_s), video());
    manager.toolArguments = [&](const Job& job) {
        if (job.inputFileURL() == failing->inputFileURL())
            return QStringList{u"--exit"_s, u"1"_s};
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    const auto nameOf = [](const JobPtr& job) {
        // There is no current job once the run is over, hence the null check.
        return job ? job->inputFileURL().fileName() : u"none"_s;
    };
    // The history store is shared by the whole process and may already hold counts, so the test
    // works with differences.
    const int countedBefore = CompressionHistoryStore::shared().counters().videoCompressed;
    QStringList heard;
    QObject::connect(&manager, &JobQueue::currentJobChanged, &manager,
                     [&] { heard << u"current "_s + nameOf(manager.currentJob()); });
    QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager,
                     [&](const JobPtr& job) { heard << u"status "_s + nameOf(job); });
    QObject::connect(&manager, &JobQueue::jobFinished, &manager, [&](const JobPtr& job) {
        // A result is counted before its job is reported finished.
        const int counted =
            CompressionHistoryStore::shared().counters().videoCompressed - countedBefore;
        heard << u"finished %1, %2 counted"_s.arg(nameOf(job)).arg(counted);
    });
    manager.addJobs({missing, first, failing, last});
    RunnerHarness::runToEnd(manager);
    heard.removeAll(u"current none"_s); // the run's end
    // The missing input has no status line because it is refused before any work begins, whereas
    // the failing tool's job has one. The count stays at 1 across the failure and reaches 2 with
    // the last job.
    EXPECT_EQ(heard, (QStringList{
                         u"current missing.mp4"_s,
                         u"finished missing.mp4, 0 counted"_s,
                         u"current first.mp4"_s,
                         u"status first.mp4"_s,
                         u"finished first.mp4, 1 counted"_s,
                         u"current failing.mp4"_s,
                         u"status failing.mp4"_s,
                         u"finished failing.mp4, 1 counted"_s,
                         u"current last.mp4"_s,
                         u"status last.mp4"_s,
                         u"finished last.mp4, 2 counted"_s,
                     }));
    EXPECT_TRUE(failing->error());
}

// A failed job comes first, to show that one failure neither prevents the wrap-up nor puts its
// file on the clipboard.
TEST_F(MainQueueTest, RunWrapUpFillsClipboardCelebratesAndReleasesTheSleepAssertion) {
    prefs::copyOutputFilesToClipboard.write(true);
    prefs::confettiEnabled.write(true);
    const auto failed = job(TestEnvironment::path(u"missing.mp4"_s), video());
    const auto done = job(file(u"done.mp4"_s), video());
    manager.addJobs({failed, done});
    RunnerHarness::runToEnd(manager);

    // The results, not the inputs (which may be in the Trash), and no failed job's.
    EXPECT_EQ(desktop.log->clipboardURLs, QList<QUrl>{done->outputFileURL()});
    // Makes sure the clipboard check above can tell the result from the input.
    EXPECT_NE(done->outputFileURL(), done->inputFileURL());
    EXPECT_EQ(desktop.log->openedURLs, QList<QUrl>{QUrl(u"raycast://confetti"_s)});
    // Sleep is held off once for the whole run, not once for each job.
    EXPECT_EQ(desktop.log->calledWith(u"inhibit"_s).size(), 1);
    EXPECT_EQ(desktop.log->calledWith(u"uninhibit"_s).size(), 1);
    // The launcher is given 2 and then 1: the failed job is counted like the successful one.
    EXPECT_EQ(desktop.log->calledWith(u"launcher:setUp"_s),
              (QStringList{u"launcher:setUp 2"_s, u"launcher:setUp 1"_s}));
    EXPECT_FALSE(DisplaySleepAssertion::isHeld());
}

// The complete list of calls is compared, so their order matters as well: the assertion is taken
// first and released last. The clipboard is cleared, not filled, and confetti is absent although
// it is enabled.
TEST_F(MainQueueTest, EmptyRunStillTakesAndReleasesTheAssertionAndShowsNoConfetti) {
    prefs::copyOutputFilesToClipboard.write(true);
    prefs::confettiEnabled.write(true);
    const QList<JobPtr> result = RunnerHarness::runToEnd(manager);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(desktop.log->calls,
              (QStringList{u"inhibit"_s, u"launcher:reset"_s, u"clipboard:clear"_s,
                           u"launcher:clear"_s, u"uninhibit"_s}));
    EXPECT_TRUE(desktop.log->clipboardURLs.isEmpty());
}

TEST_F(MainQueueTest, JobsAddedDuringARunRunInTheSamePassAndDuplicatesAreIgnored) {
    const auto first = job(file(u"first.mp4"_s), video());
    const auto later = job(file(u"later.mp4"_s), video());
    manager.toolArguments = [&](const Job&) {
        // The sleep keeps the first tool busy for a while, leaving time to add a job in mid-run.
        return QStringList{u"--record"_s, record, u"--sleep"_s, u"300"_s, u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({first});
    // This is a different Job object for the same file; duplicates are recognised by their input,
    // not by pointer.
    manager.addJobs({job(first->inputFileURL().toLocalFile(), video())}); // same input again
    EXPECT_EQ(manager.jobs().size(), 1);
    QObject::connect(&manager, &JobQueue::currentIndexChanged, &manager, [&] {
        // Index 1 means the first job has become current, so the new job arrives while the run is
        // going on.
        if (manager.currentIndex() == 1)
            manager.addJobs({later});
    });
    RunnerHarness::runToEnd(manager);
    EXPECT_EQ(RunnerHarness::runCount(record), 2);
    EXPECT_EQ(manager.inputFileURLs(), (QList<QUrl>{first->inputFileURL(), later->inputFileURL()}));
}

// The last job's news reaches the main thread after the worker has found the list exhausted:
// jobs appended then still belong to the run, and run in the order given.
TEST_F(MainQueueTest, JobsAppendedAsThePassEndsStillRunInOrder) {
    const auto first = job(file(u"first.mp4"_s), video());
    const QList<JobPtr> late{job(file(u"late1.mp4"_s), video()),
                             job(file(u"late2.mp4"_s), video())};
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--record"_s, record, u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({first});
    QList<QUrl> order;
    QObject::connect(&manager, &JobQueue::jobFinished, &manager, [&](const JobPtr& done) {
        order.append(done->inputFileURL());
        // Appending on the first job alone keeps the handler from adding the list again when the
        // late jobs finish.
        if (done == first)
            manager.addJobs(late);
    });
    // The spy must exist before the run starts. A single runFinished shows that the late jobs
    // extended the run and did not begin a second one.
    QSignalSpy ended(&manager, &JobQueue::runFinished);
    const QList<JobPtr> jobs = RunnerHarness::runToEnd(manager);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(RunnerHarness::runCount(record), 3);
    EXPECT_EQ(jobs.size(), 3);
    EXPECT_EQ(order, (QList<QUrl>{first->inputFileURL(), late[0]->inputFileURL(),
                                  late[1]->inputFileURL()}));
    for (const JobPtr& each : jobs)
        EXPECT_FALSE(each->error().has_value()) << each->error()->toStdString();
    EXPECT_FALSE(manager.isRunning());
}

// Settings are read once per run: a change made when the first job finishes must not reach the
// second, or one batch would be encoded in two ways.
TEST_F(MainQueueTest, SettingsChangedDuringARunApplyFromTheNextRun) {
    prefs::encodingCodec.write(Codec::libx264);
    prefs::retainCreationDate.write(false);
    const auto first = job(file(u"first.mp4"_s), video());
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({first, job(file(u"second.mp4"_s), video())});
    QObject::connect(&manager, &JobQueue::jobFinished, &manager, [&](const JobPtr& done) {
        if (done == first) {
            prefs::encodingCodec.write(Codec::libx265);
            prefs::retainCreationDate.write(true);
        }
    });
    RunnerHarness::runToEnd(manager);
    // The elements are accessed by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(manager.settingsSeen.size(), 2);
    EXPECT_EQ(manager.settingsSeen[0].codec, Codec::libx264);
    EXPECT_EQ(manager.settingsSeen[1], manager.settingsSeen[0]);

    // Emptied so that index 0 now belongs to the third job and the earlier run cannot satisfy the
    // checks.
    manager.settingsSeen.clear();
    manager.clearJobs();
    manager.addJobs({job(file(u"third.mp4"_s), video())});
    RunnerHarness::runToEnd(manager);
    ASSERT_EQ(manager.settingsSeen.size(), 1);
    EXPECT_EQ(manager.settingsSeen[0].codec, Codec::libx265);
    EXPECT_TRUE(manager.settingsSeen[0].retainCreationDate);
}

// These clips are really encoded, because progress needs a duration: the tool reports time
// 00:00:01.00 of a 2-second clip, which gives 1 / 2 = 0.5.
TEST_F(MainQueueTest, VideoProgressFollowsTheToolsTimeFieldButMkvShowsNone) {
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 64, 48, 2.0);
    const QString mkv = MediaFixtures::videoClip(TestEnvironment::path(u"clip.mkv"_s), 64, 48, 2.0);
    const auto withReader = job(clip, video());
    const auto withoutReader = job(mkv, video());
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--stderr"_s, u"frame=10 fps=0 time=00:00:01.00 bitrate=1"_s,
                           u"--sleep"_s,  u"200"_s,
                           u"--bytes"_s,  u"10"_s};
    };
    QList<double> progress;
    QObject::connect(&manager, &JobQueue::currentProgressChanged, &manager,
                     [&](double value) { progress.append(value); });
    QStringList mkvStatuses;
    QObject::connect(&manager, &JobQueue::jobStatusChanged, &manager, [&](const JobPtr& j) {
        if (j == withoutReader)
            mkvStatuses.append(j->status());
    });
    manager.addJobs({withReader, withoutReader});
    RunnerHarness::runToEnd(manager);
    // Guards the access to the second value. The first is the 0.0 published at the start.
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first(), 0.0);
    // The tolerance allows for a container duration that is not exactly 2 seconds.
    EXPECT_NEAR(progress.at(1), 0.5, 0.05);
    EXPECT_EQ(withReader->status(), u"Compressing"_s);
    // The mkv job goes straight to "Compressing", with no other status before it.
    EXPECT_EQ(mkvStatuses, QStringList{u"Compressing"_s});
    EXPECT_EQ(progress.size(), 2); // nothing published for the mkv job
}

TEST_F(MainQueueTest, TagsAndCreationDateAreCarriedToTheResult) {
    prefs::retainCreationDate.write(true);
    const QString input = file(u"tagged.mp4"_s);
    // The value is 8 bytes long and stored without a terminating zero. File systems that refuse
    // user attributes make the call fail, and the test is skipped there.
    if (::setxattr(QFile::encodeName(input).constData(), "user.xdg.tags", "red,work", 8, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    const auto j = job(input, video());
    manager.toolArguments = [&](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    manager.addJobs({j});
    RunnerHarness::runToEnd(manager);
    char value[32] = {};
    const ssize_t size = ::getxattr(QFile::encodeName(j->outputFileURL().toLocalFile()).constData(),
                                    "user.xdg.tags", value, sizeof value);
    // getxattr adds no terminator, so the returned length limits the comparison. If the call fails
    // it returns -1, for which QByteArray reads up to the first zero; the zeroed buffer then gives
    // an empty array and the check fails cleanly.
    EXPECT_EQ(QByteArray(value, int(size)), "red,work");
    // Not all file systems record a creation time; without one there is nothing to compare.
    if (const auto created = j->inputFileCreationDate()) {
        // The input's creation date arrives as the result's modification time, compared in whole
        // seconds.
        EXPECT_EQ(QFileInfo(j->outputFileURL().toLocalFile()).lastModified().toSecsSinceEpoch(),
                  created->toSecsSinceEpoch());
    }
}

// Four URLs give three jobs: the text file is dropped without leaving a gap, and the rest keep
// their order, so p.jpg is at index 2.
TEST(JobFactory, BuildsOneJobPerSupportedInputWithTheOptionsOfItsKind) {
    const QString clip = file(u"clip.mov"_s);
    OptionSet options;
    options.outputFileNameFormat = u"_small"_s;
    options.videoQuality = K::good;
    options.videoFormat = VideoFormat::webm;
    options.hasAudio = true;
    // Trim times are looked up by input URL, so the key has to be built from the same path as the
    // URL passed to makeJobs.
    options.startTimes.insert(QUrl::fromLocalFile(clip), MediaTime{600, 600});
    options.endTimes.insert(QUrl::fromLocalFile(clip), MediaTime{1200, 600});
    options.gifCompressionQuality = K::medium;
    options.imageFormat = ImageFormat::png;
    JobQueue manager;
    const QList<JobPtr> jobs = JobFactory::makeJobs(
        {QUrl::fromLocalFile(clip), QUrl::fromLocalFile(file(u"a.gif"_s)),
         QUrl::fromLocalFile(file(u"notes.txt"_s)), QUrl::fromLocalFile(file(u"p.jpg"_s))},
        options);
    ASSERT_EQ(jobs.size(), 3);
    const auto v = std::get<VideoOutput>(jobs[0]->outputType());
    EXPECT_EQ(v.videoQuality, VideoQuality(K::good));
    EXPECT_TRUE(v.hasAudio);
    EXPECT_EQ(v.startTime, (MediaTime{600, 600}));
    EXPECT_EQ(QFileInfo(jobs[0]->outputFileURL().toLocalFile()).fileName(), u"clip_small.webm"_s);
    EXPECT_EQ(std::get<GifCompressOutput>(jobs[1]->outputType()).gifQuality,
              VideoQuality(K::medium));
    EXPECT_EQ(std::get<ImageOutput>(jobs[2]->outputType()).imageFormat, ImageFormat::png);

    // Choosing gif as the video format changes the kind of job: the same clip now becomes a
    // GifOutput, which takes the frame rate from the options.
    options.videoFormat = VideoFormat::gif;
    options.fps = 12;
    const auto gif = JobFactory::makeJobs({QUrl::fromLocalFile(clip)}, options);
    EXPECT_EQ(std::get<GifOutput>(gif[0]->outputType()).fpsValue, 12);
}
