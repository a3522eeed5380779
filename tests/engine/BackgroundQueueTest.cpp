#include "support/ImageSamples.h"

#include "engine/JobQueue.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

VideoOutput videoOutput(VideoQuality quality) {
    VideoOutput output;
    output.videoQuality = quality;
    return output;
}

// Builds every job's command as a run of the stand-in tool, with extra arguments per input file
// name. Each run is noted in a file per input, so tests can count them.
class FakeToolCommands {
public:
    // Keyed by the bare file name, so two inputs of the same name in different folders would share
    // one entry. Entries must be set before the queue builds that job's command.
    QHash<QString, QStringList> extraArguments;

    static QString runLog(const QString& inputName) {
        return TestEnvironment::path(u"runs/"_s + inputName + u".log"_s);
    }
    // A missing log means that the tool was never started for this input, which counts as zero.
    // Otherwise one line stands for one run.
    static int runsOf(const QString& inputName) {
        QFile log(runLog(inputName));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count('\n'));
    }

    BuiltCommand build(const Job& job) const {
        const QString name = QFileInfo(job.inputFileURL().toLocalFile()).fileName();
        // The folder has to exist before the tool starts, since it is handed a log path inside it.
        QDir().mkpath(TestEnvironment::path(u"runs"_s));
        BuiltCommand command;
        command.program = TestEnvironment::buildDir() + u"/ovalith-fake-tool"_s;
        // Inputs without an entry get an empty list here, and the tool then runs with its
        // defaults.
        command.arguments = QStringList{u"--record"_s, runLog(name), u"--out"_s,
                                        job.outputFileURL().toLocalFile()} +
                            extraArguments.value(name);
        return command;
    }
};

QString inputFile(const QString& name, qint64 bytes = 1000) {
    const QString path = TestEnvironment::path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray(bytes, 'x'));
    return path;
}

JobPtr jobFor(const QString& path, const OutputType& type) {
    return std::make_shared<Job>(QUrl::fromLocalFile(path), type, OutputFolder::same, QString(),
                                 QString(), false);
}

// Also works for a run that is already over. The spy is connected before the state is checked, so
// an end between the two is not missed. The result is false after a timeout, so callers should
// assert on it.
template <typename Runner> bool waitForRun(Runner& runner, int timeoutMs = 60'000) {
    QSignalSpy finished(&runner, &Runner::runFinished);
    return !runner.isRunning() || finished.wait(timeoutMs);
}

class BackgroundQueueTest : public ::testing::Test {
protected:
    // The builder refers to the fixture's commands, so tests can still change the arguments after
    // this point, up to the moment a job starts.
    void SetUp() override {
        runner.setCommandBuilder(
            [this](const Job& job, const RunSettings&) { return commands.build(job); });
        desktop.install();
        // The store is one object for all tests, and reloading it keeps results that an earlier
        // test left in memory out of the counters.
        CompressionHistoryStore::shared().reload();
        CompressionHistoryStore::shared().flush();
    }
    void TearDown() override {
        // Delivers tasks that are still queued while the runner and the fake desktop exist. The
        // flush follows, so that whatever those tasks recorded is included.
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush();
    }

    // Members are destroyed in reverse order: the runner goes first, while the commands its
    // builder uses and the desktop are still there. Keep the runner last.
    FakeDesktop desktop;
    FakeToolCommands commands;
    JobQueue runner{RunPolicy::background()};
};

} // namespace

// The input has 1000 bytes. The tool writes 2000, then 1000, then 400, and a result of equal size
// is still not smaller, so the video takes three runs.
TEST_F(BackgroundQueueTest, OnlyVideosAreRetriedAtALowerQuality) {
    const JobPtr video = jobFor(inputFile(u"clip.mp4"_s), videoOutput(K::high));
    const JobPtr gif = jobFor(inputFile(u"anim.gif"_s), GifCompressOutput{K::high});
    commands.extraArguments[u"clip.mp4"_s] = {u"--bytes"_s, u"2000,1000,400"_s};
    commands.extraArguments[u"anim.gif"_s] = {u"--bytes"_s, u"2000"_s};
    QStringList videoStatuses;
    // The signal is sent for every job, so the handler picks out the video. It must be connected
    // before the run, because "Retrying" is a passing state that cannot be read off the job
    // afterwards.
    QObject::connect(&runner, &JobQueue::jobStatusChanged, &runner, [&](const JobPtr& job) {
        if (job == video)
            videoStatuses.append(job->status());
    });

    runner.setJobs({video, gif});
    ASSERT_TRUE(runner.run());
    ASSERT_TRUE(waitForRun(runner));

    EXPECT_EQ(FakeToolCommands::runsOf(u"clip.mp4"_s), 3);
    EXPECT_TRUE(videoStatuses.contains(u"Retrying"_s));
    // Each retry lowers the quality stored in the job itself, so two retries leave it two steps
    // below high.
    EXPECT_EQ(std::get<VideoOutput>(video->outputType()).videoQuality,
              VideoQuality(K::high).loweredQuality()->loweredQuality());
    EXPECT_EQ(QFileInfo(video->outputFileURL().toLocalFile()).size(), 400);
    EXPECT_FALSE(video->error());

    EXPECT_EQ(FakeToolCommands::runsOf(u"anim.gif"_s), 1); // larger, but kept as it is
    EXPECT_EQ(std::get<GifCompressOutput>(gif->outputType()).gifQuality, VideoQuality(K::high));
    EXPECT_EQ(QFileInfo(gif->outputFileURL().toLocalFile()).size(), 2000);
    EXPECT_FALSE(gif->error());
}

TEST_F(BackgroundQueueTest, ProgressIsTheShareOfJobsReachedAndTheLauncherIconIsLeftAlone) {
    // The exact sequence of values below holds only when jobs do not overlap.
    prefs::maxConcurrentJobs.write(1); // one job after another
    QList<JobPtr> jobs;
    for (const QString& name : {u"a.png"_s, u"b.jpg"_s, u"c.png"_s})
        jobs.append(jobFor(inputFile(name), ImageOutput{}));
    QList<double> progress;
    QObject::connect(&runner, &JobQueue::currentProgressChanged, &runner,
                     [&](double value) { progress.append(value); });

    runner.setJobs(jobs);
    runner.run();
    ASSERT_TRUE(waitForRun(runner));

    // One value per job and none for the start: the first image already reports 1/3 when it is
    // reached, not when it is done.
    ASSERT_EQ(progress.size(), 3);
    EXPECT_DOUBLE_EQ(progress.at(0), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(progress.at(1), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(progress.at(2), 1.0);
    // The background policy must not touch the launcher at all, so no call with that prefix may be
    // in the log.
    EXPECT_TRUE(desktop.log->calledWith(u"launcher:"_s).isEmpty());
    EXPECT_FALSE(runner.currentIndex());
    EXPECT_FALSE(runner.currentJob());
}

// The count of one shows that the job went through the command builder and was not handled in
// process.
TEST_F(BackgroundQueueTest, TransparentVideoInputsTakeTheToolRoute) {
    VideoOutput transparent = videoOutput(K::high);
    transparent.preserveTransparency = true;
    const JobPtr alpha = jobFor(inputFile(u"alpha.mov"_s), transparent);

    runner.setJobs({alpha});
    runner.run();
    ASSERT_TRUE(waitForRun(runner));

    EXPECT_EQ(FakeToolCommands::runsOf(u"alpha.mov"_s), 1);
    EXPECT_FALSE(alpha->error()) << alpha->error().value_or(QString()).toStdString();
}

// This needs a real clip, because the reader must know a positive duration and filler bytes have
// none. The tool reports 1 second of 2, so about half is expected; the tolerance allows for a
// container duration that is not exactly 2. Writing 10 bytes keeps the result smaller than the
// input, so that no retry adds further values.
TEST_F(BackgroundQueueTest, MkvInputsGetAProgressReaderToo) {
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mkv"_s), 64, 48, 2.0);
    const JobPtr job = jobFor(clip, videoOutput(K::high));
    commands.extraArguments[u"clip.mkv"_s] = {u"--stderr"_s, u"frame=5 time=00:00:01.00 speed=1x"_s,
                                              u"--bytes"_s, u"10"_s};
    QList<double> progress;
    QObject::connect(&runner, &JobQueue::currentProgressChanged, &runner,
                     [&](double value) { progress.append(value); });

    runner.setJobs({job});
    runner.run();
    ASSERT_TRUE(waitForRun(runner));

    EXPECT_FALSE(job->error());
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress.at(0), 0.0);
    EXPECT_NEAR(progress.at(1), 0.5, 0.02);
    EXPECT_EQ(job->status(), u"Compressing"_s);
}

// The error text is built from the program's name, the way it ended and, if there is any, its
// error output without the trailing line break.
TEST_F(BackgroundQueueTest, AToolThatFailsFailsItsJobAndLeavesNoPartialResult) {
    const struct {
        QString input;
        QStringList arguments;
        QString error;
    } cases[] = {
        {u"status.png"_s,
         {u"--stderr"_s, u"something broke\n"_s, u"--exit"_s, u"3"_s},
         u"ovalith-fake-tool failed with exit status 3: something broke"_s},
        {u"signal.png"_s, {u"--signal"_s, u"9"_s}, u"ovalith-fake-tool was stopped by signal 9"_s},
    };
    QList<JobPtr> jobs;
    for (const auto& c : cases) {
        commands.extraArguments[c.input] = c.arguments;
        jobs.append(jobFor(inputFile(c.input), ImageOutput{}));
    }
    runner.setJobs(jobs);
    runner.run();
    ASSERT_TRUE(waitForRun(runner));

    // Jobs were added in the order of the cases, so one index serves both lists.
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs.at(i)->error(), cases[i].error);
        EXPECT_FALSE(QFileInfo::exists(jobs.at(i)->outputFileURL().toLocalFile()));
        // A failure may remove the unfinished result but never the user's input.
        EXPECT_TRUE(QFileInfo::exists(jobs.at(i)->inputFileURL().toLocalFile()));
    }
    // Failed jobs must not count as compressions in the history.
    EXPECT_TRUE(CompressionHistoryStore::shared().counters().isZero());
}

TEST_F(BackgroundQueueTest, TerminateDuringTheSecondOfThreeJobsStopsTheRunThere) {
    prefs::maxConcurrentJobs.write(1); // one job after another
    QList<JobPtr> jobs;
    for (const QString& name : {u"one.png"_s, u"two.png"_s, u"three.png"_s})
        jobs.append(jobFor(inputFile(name), ImageOutput{}));
    // Long enough for the tool to be still running when the test stops it.
    commands.extraArguments[u"two.png"_s] = {u"--sleep"_s, u"20000"_s};
    QSignalSpy index(&runner, &JobQueue::currentIndexChanged);

    runner.setJobs(jobs);
    runner.run();
    // The index counts from 1, so 2 means the second job. It is checked before each wait, because
    // a change that has already happened would not be signalled again.
    while (runner.currentIndex() != 2)
        ASSERT_TRUE(index.wait(20'000));
    runner.terminate();
    ASSERT_TRUE(waitForRun(runner));
    QCoreApplication::sendPostedEvents(&runner); // the list is trimmed by a queued task

    EXPECT_FALSE(jobs.at(0)->error());
    // A stopped job carries an error of its own, which tells it apart from one whose tool failed.
    EXPECT_EQ(jobs.at(1)->error(), u"Compression stopped"_s);
    EXPECT_FALSE(QFileInfo::exists(jobs.at(1)->outputFileURL().toLocalFile()));
    EXPECT_EQ(FakeToolCommands::runsOf(u"three.png"_s), 0);
    // Only the finished job stays in the list. Both the stopped one and the one never reached are
    // taken out.
    EXPECT_EQ(runner.jobs(), QList<JobPtr>{jobs.at(0)});
}

TEST_F(BackgroundQueueTest, JobsSubmittedDuringARunJoinIt) {
    // Keeps the first job busy for 400 ms, so that the second submission surely arrives during the
    // run.
    commands.extraArguments[u"first.png"_s] = {u"--sleep"_s, u"400"_s};
    const JobPtr first = jobFor(inputFile(u"first.png"_s), ImageOutput{});
    const JobPtr second = jobFor(inputFile(u"second.png"_s), ImageOutput{});
    QSignalSpy finished(&runner, &JobQueue::runFinished);

    runner.submit({first});
    ASSERT_TRUE(runner.isRunning());
    runner.submit({second});
    ASSERT_TRUE(finished.wait(60'000));

    // A single end signal for both jobs proves that the second joined the run and did not start
    // another.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(runner.jobs(), (QList<JobPtr>{first, second}));
    EXPECT_EQ(FakeToolCommands::runsOf(u"second.png"_s), 1);
}

TEST_F(BackgroundQueueTest, ResultsGoToTheSharedHistoryAndTheRunEndsWithClipboardAndConfetti) {
    prefs::copyOutputFilesToClipboard.write(true);
    prefs::confettiEnabled.write(true);
    const JobPtr job = jobFor(inputFile(u"photo.png"_s, 5000), ImageOutput{});

    runner.setJobs({job});
    runner.run();
    ASSERT_TRUE(waitForRun(runner));
    // The work at the end of a run is partly queued, so it is delivered first and the history
    // flushed after that, before anything is checked.
    QCoreApplication::sendPostedEvents();
    CompressionHistoryStore::shared().flush();

    EXPECT_EQ(CompressionHistoryStore::shared().counters().imageCompressed, 1);
    ASSERT_EQ(CompressionHistoryStore::shared().records().size(), 1);
    EXPECT_EQ(CompressionHistoryStore::shared().records().first().fileName,
              job->outputFileURL().toLocalFile());
    // Held until the end of the test, as the log's lists are guarded by this mutex.
    QMutexLocker lock(&desktop.log->mutex);
    EXPECT_EQ(desktop.log->clipboardURLs, QList<QUrl>{job->outputFileURL()});
    EXPECT_EQ(desktop.log->openedURLs, QList<QUrl>{QUrl(u"raycast://confetti"_s)});
    // Sleep has to be inhibited before the run does anything else on the desktop.
    EXPECT_EQ(desktop.log->calls.first(), u"inhibit"_s);
    EXPECT_TRUE(desktop.log->calls.contains(u"clipboard:clear"_s));
}

TEST_F(BackgroundQueueTest, BothRunnersRunningAtOnceShareOneDisplaySleepAssertion) {
    // Declared before the queue, whose builder refers to it, and therefore destroyed after it.
    FakeToolCommands mainCommands;
    JobQueue mainQueue;
    mainQueue.setCommandBuilder(
        [&](const Job& job, const RunSettings&) { return mainCommands.build(job); });
    // Keeps the main queue running well beyond the short background job, so the two runs overlap
    // and the background one ends first.
    mainCommands.extraArguments[u"long.png"_s] = {u"--sleep"_s, u"30000"_s};
    mainQueue.addJobs({jobFor(inputFile(u"long.png"_s), ImageOutput{})});
    runner.setJobs({jobFor(inputFile(u"short.png"_s), ImageOutput{})});

    ASSERT_TRUE(mainQueue.run());
    ASSERT_TRUE(runner.run());
    ASSERT_TRUE(waitForRun(runner));
    // The first run to end releases the one assertion, though the other still runs.
    EXPECT_TRUE(mainQueue.isRunning());
    EXPECT_EQ(desktop.log->calledWith(u"inhibit"_s), QStringList{u"inhibit"_s});
    EXPECT_EQ(desktop.log->calledWith(u"uninhibit"_s), QStringList{u"uninhibit"_s});
    // The state belongs to the process and not to a queue, which is why it can be asked without
    // either of them.
    EXPECT_FALSE(DisplaySleepAssertion::isHeld());

    mainQueue.terminate();
    ASSERT_TRUE(waitForRun(mainQueue));
    // The second run ends with nothing left to release, so both counts must stay at one.
    EXPECT_EQ(desktop.log->calledWith(u"inhibit"_s).size(), 1);
    EXPECT_EQ(desktop.log->calledWith(u"uninhibit"_s).size(), 1);

    // A later run of either takes it again.
    runner.setJobs({jobFor(inputFile(u"again.png"_s), ImageOutput{})});
    runner.run();
    ASSERT_TRUE(waitForRun(runner));
    // The log is never cleared, so these are totals: one pair from the overlapping runs and one
    // from the new run.
    EXPECT_EQ(desktop.log->calledWith(u"inhibit"_s).size(), 2);
    EXPECT_EQ(desktop.log->calledWith(u"uninhibit"_s).size(), 2);
}

// An SVG from a watched folder, a URL or the drop zone is rendered in process, as in the main
// window: the tool (which cannot read SVG) is never started for it. TIFF results are written
// by the same in-process route as there.
TEST_F(BackgroundQueueTest, SvgAndTifInputsTakeTheSameRoutesAsInTheMainWindow) {
    // Both inputs are real images here, since filler bytes could not be decoded by the in-process
    // routes.
    const QString svg = ImageSamples::svg(TestEnvironment::path(u"logo.svg"_s), true, 120, 60);
    const QString tif = ImageSamples::write(TestEnvironment::path(u"scan.tif"_s),
                                            ImageSamples::gradient(60, 40, false));
    const JobPtr png = jobFor(svg, ImageOutput{ImageQuality::good, ImageFormat::png});
    const JobPtr kept = jobFor(tif, ImageOutput{ImageQuality::good, ImageFormat::same});
    runner.setJobs({png, kept});
    ASSERT_TRUE(runner.run());
    ASSERT_TRUE(waitForRun(runner));

    EXPECT_FALSE(png->error()) << png->error().value_or(QString()).toStdString();
    EXPECT_EQ(ImageSamples::formatOf(png->outputFileURL().toLocalFile()), "png");
    // The PNG has the size the SVG declares, 120 by 60.
    EXPECT_EQ(ImageSamples::pixelSize(png->outputFileURL().toLocalFile()), QSize(120, 60));
    EXPECT_FALSE(kept->error()) << kept->error().value_or(QString()).toStdString();
    EXPECT_EQ(ImageSamples::tiffCompression(kept->outputFileURL().toLocalFile()),
              COMPRESSION_ADOBE_DEFLATE);
    // No run log for either name proves that the tool was not started, even though a command
    // builder was set.
    EXPECT_EQ(FakeToolCommands::runsOf(u"logo.svg"_s), 0);
    EXPECT_EQ(FakeToolCommands::runsOf(u"scan.tif"_s), 0);
}
