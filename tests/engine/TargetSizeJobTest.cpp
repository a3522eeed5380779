/*
 * Runs whole jobs through the factory and the queue with real encoders and checks that a target
 * size is met. Each test makes its input in a folder of its own, derives a budget from the size of
 * that input or sets one out of reach, and hands both to runJobs, which blocks until the run has
 * finished. The returned jobs and progress values are then checked for size, notes, errors and
 * leftover files. The encoder paths must be set before a job is made, which the fixture does.
 */
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"

#include "codecs/MediaProbe.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Real searches for a result that fits, on tiny media made here: each lands under its budget
// and uses most of it, and a budget nothing can meet fails and keeps the input.
namespace {

// The jobs are shared pointers, so their errors, notes and output paths can still be read after
// the queue that ran them is gone.
struct RunResult {
    QList<JobPtr> jobs;
    QList<double> progress;
};

// The queue lives only inside this call. The during hook gets it before any job is added, so what
// it connects sees the run from its first signal; the progress recorder is connected earlier and
// notes each value before the hook's slot acts on it.
RunResult runJobs(const QList<QUrl>& inputs, const OptionSet& options,
                  const std::function<void(JobQueue&)>& during = {}) {
    JobQueue queue;
    RunResult result;
    QObject::connect(&queue, &JobQueue::currentProgressChanged, &queue,
                     [&](double progress) { result.progress.append(progress); });
    if (during)
        during(queue);
    // The spy has to exist before run() to catch the end of the run. Its wait processes events,
    // which the queue needs to make progress, and gives up after 240000 ms, four minutes.
    QSignalSpy finished(&queue, &JobQueue::runFinished);
    result.jobs = JobFactory::makeJobs(inputs, options);
    queue.addJobs(result.jobs);
    EXPECT_TRUE(queue.run());
    EXPECT_TRUE(finished.wait(240000));
    return result;
}

class TargetSizeJob : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so no job runs without ffmpeg.
    void SetUp() override {
        const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
        ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is needed on the PATH";
        prefs::runner::ffmpegPath.write(ffmpeg);
        prefs::runner::gifskiPath.write(TestEnvironment::buildDir() + u"/ovalith-gifski"_s);
    }

    // A missing file has size 0. That would pass an upper limit, so expectFits also needs its
    // lower one to notice a result that was never written.
    static qint64 sizeOf(const QString& path) { return QFileInfo(path).size(); }

    // The job succeeded, its result fits the budget and uses at least `share` of it, and the
    // note tells how many encodes it took.
    static void expectFits(const JobPtr& job, qint64 budget, double share) {
        // This assertion leaves only the helper, not the test that called it.
        ASSERT_FALSE(job->error().has_value()) << job->error()->toStdString();
        const qint64 bytes = sizeOf(job->outputFileURL().toLocalFile());
        // With a budget of 300,000 bytes and a share of 0.75, a result from 225,000 to 300,000
        // bytes passes. The lower limit catches a search that settles for a far too small result.
        EXPECT_LE(bytes, budget);
        EXPECT_GE(double(bytes), share * double(budget)) << bytes << " of " << budget;
        const QStringList notes = job->notes();
        EXPECT_TRUE(std::any_of(notes.cbegin(), notes.cend(), [](const QString& note) {
            // The wording of the note is checked here, so a change to that text must be made in
            // both places.
            return note.startsWith(u"Fitted in "_s) && note.contains(u" encode"_s);
        })) << notes.join(u" | "_s).toStdString();
    }

    // Nothing but the input is left in its folder (no result, no trial, no staging folder).
    static void expectOnlyInput(const QString& input) {
        // Hidden entries are listed too, so a leftover folder whose name starts with a dot is
        // found.
        const QStringList left = QFileInfo(input).dir().entryList(QDir::AllEntries | QDir::Hidden |
                                                                  QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList{QFileInfo(input).fileName()})
            << left.join(u", "_s).toStdString();
    }
};

// A file in a folder of its own, so what a job leaves beside it shows.
QString inFolder(const QString& name) {
    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// A photo with detail everywhere, so its size answers to the quality.
QString photo(const QString& path) {
    // The noise keeps the picture from compressing to almost nothing, and the high JPEG quality
    // leaves room for a smaller result. A failure is recorded without stopping, because a function
    // that returns a value cannot use the fatal assertions.
    EXPECT_TRUE(MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                                       u"mandelbrot=size=480x360,noise=alls=30:allf=t"_s,
                                       u"-frames:v"_s, u"1"_s, u"-q:v"_s, u"2"_s, path}));
    return path;
}

} // namespace

TEST_F(TargetSizeJob, VideoLandsUnderItsBudgetWithRisingProgress) {
    const QString input = inFolder(u"clip.mp4"_s);
    // The fast preset makes a bulky file for its content, so a third of its size is still within
    // reach. The sine track is there to check that audio survives the search.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x240:rate=25,noise=alls=20:allf=t"_s,
         u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440"_s, u"-t"_s, u"3"_s, u"-c:v"_s,
         u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-c:a"_s, u"aac"_s, input}));
    const qint64 budget = sizeOf(input) / 3;
    OptionSet options;
    options.hasAudio = true;
    options.targetSize = TargetSize::ofBytes(budget);

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    expectFits(run.jobs.first(), budget, 0.75);
    const MediaInfo result = MediaProbe::probe(run.jobs.first()->outputFileURL().toLocalFile());
    EXPECT_EQ(result.audioTrackCount, 1);
    // An unknown duration counts as 0 and fails, as does a result cut short to save bytes.
    EXPECT_NEAR(result.duration.value_or(0), 3.0, 0.2);
    // The passes add up to one bar: it never goes back.
    ASSERT_FALSE(run.progress.isEmpty());
    // Equal neighbours are allowed, a step back is not. An empty list would also count as sorted,
    // which is why it is ruled out first.
    EXPECT_TRUE(std::is_sorted(run.progress.cbegin(), run.progress.cend()));
    EXPECT_GT(run.progress.last(), 0.9);
}

TEST_F(TargetSizeJob, GifLandsUnderItsBudget) {
    const QString input = MediaFixtures::animatedGif(inFolder(u"moving.gif"_s), 160, 120, 20);
    const qint64 budget = sizeOf(input) / 2;
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(budget);

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    expectFits(run.jobs.first(), budget, 0.6);
}

TEST_F(TargetSizeJob, PhotoLandsUnderItsBudget) {
    const QString input = photo(inFolder(u"photo.jpg"_s));
    // Multiplying first rounds just once: 1004 * 2 / 5 gives 401, while 1004 / 5 * 2 would give
    // 400.
    const qint64 budget = sizeOf(input) * 2 / 5;
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(budget);

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    expectFits(run.jobs.first(), budget, 0.8);
}

TEST_F(TargetSizeJob, WebPAndPngResultsLandUnderTheirBudgets) {
    const QString jpeg = photo(inFolder(u"photo.jpg"_s));
    const QString png = inFolder(u"drawing.png"_s);
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"mandelbrot=size=320x240"_s, u"-frames:v"_s, u"1"_s, png}));
    // Each row has its own lower limit. For a 100,000 byte drawing the budget is 30,000 and a
    // result from 9,000 bytes up is accepted, whereas the WebP row must use at least 80 percent of
    // its budget.
    const struct {
        QString input;
        ImageFormat format;
        double budgetShare; // of the input
        double lowestShare; // of the budget: PNG's ladder has coarse steps
    } cases[] = {
        {jpeg, ImageFormat::webp, 0.2, 0.8},
        {png, ImageFormat::same, 0.3, 0.3},
    };
    for (const auto& c : cases) {
        const qint64 budget = qint64(sizeOf(c.input) * c.budgetShare);
        OptionSet options;
        options.imageFormat = c.format;
        options.targetSize = TargetSize::ofBytes(budget);
        const RunResult run = runJobs({QUrl::fromLocalFile(c.input)}, options);
        ASSERT_EQ(run.jobs.size(), 1);
        expectFits(run.jobs.first(), budget, c.lowestShare);
        // The extension shows the format that was really chosen: the PNG keeps its own, and the
        // JPEG must have become WebP.
        EXPECT_EQ(QFileInfo(run.jobs.first()->outputFileURL().toLocalFile()).suffix(),
                  QFileInfo(c.input).suffix() == u"png"_s ? u"png"_s : u"webp"_s);
    }
}

TEST_F(TargetSizeJob, ImpossibleBudgetFailsAndKeepsTheInput) {
    const QString input = photo(inFolder(u"photo.jpg"_s));
    // The bytes are taken before the run, so the later comparison would reveal an input that was
    // rewritten as well as one that was removed.
    const QByteArray before = [&] {
        QFile file(input);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(300);
    // Removing the input is asked for on purpose: a job that fails must keep it all the same,
    // since no result takes its place.
    options.removeInputFile = true;

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    const JobPtr& job = run.jobs.first();
    ASSERT_TRUE(job->error().has_value());
    EXPECT_TRUE(
        job->error()->startsWith(u"Cannot fit in 300 B: the smallest result reached was "_s))
        << job->error()->toStdString();
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    expectOnlyInput(input);
}

// The budget is twice the input, so there is nothing to search for. The job must still succeed and
// say in a note why no fitting took place.
TEST_F(TargetSizeJob, InputThatAlreadyFitsIsCompressedAsUsual) {
    const QString input = photo(inFolder(u"photo.jpg"_s));
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(sizeOf(input) * 2);

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    const JobPtr& job = run.jobs.first();
    ASSERT_FALSE(job->error().has_value()) << job->error()->toStdString();
    // The list is searched for the whole note, not a part of it, and the size is written by the
    // same label() that formats the budget elsewhere.
    EXPECT_TRUE(job->notes().contains(
        u"The input already fits in %1: compressed as usual"_s.arg(options.targetSize.label())))
        << job->notes().join(u" | "_s).toStdString();
}

// The clip is longer and larger than the others, so the encode is still under way when the stop
// arrives.
TEST_F(TargetSizeJob, StopEndsTheSearchAndWritesNothing) {
    const QString input = inFolder(u"clip.mp4"_s);
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=640x480:rate=25,noise=alls=20:allf=t"_s,
         u"-t"_s, u"20"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, input}));
    OptionSet options;
    options.targetSize = TargetSize::ofBytes(sizeOf(input) / 4);

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options, [](JobQueue& queue) {
        // Stopped as soon as the first trial's tool reports progress.
        QObject::connect(&queue, &JobQueue::currentProgressChanged, &queue, [&queue](double p) {
            // A report of 0 does not show that the tool has done any work, so it is passed over.
            // Later reports may call terminate() again while the tool is ending.
            if (p > 0)
                queue.terminate();
        });
    });
    ASSERT_EQ(run.jobs.size(), 1);
    // A job that ended well has no error and would not equal the message, so this also proves that
    // the stop came before the end.
    EXPECT_EQ(run.jobs.first()->error(), JobQueue::stoppedMessage());
    expectOnlyInput(input);
}
