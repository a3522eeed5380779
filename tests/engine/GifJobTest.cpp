/*
 * Takes real GIF jobs from input file to finished result and checks what they leave behind: size,
 * frames and duration of the output, the job's error and the published progress. Jobs are made
 * from URLs and options, handed to a queue and run to the end, and the tests then read everything
 * from the returned jobs. The encoder's location is a stored setting, not an argument, so it has
 * to be written before the run. The last test needs no run and feeds text chunks straight to the
 * progress reader.
 */
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"

#include "commands/ProgressReader.h"
#include "settings/Preferences.h"
#include "support/GifFacts.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

// One run of the main window's runner over the given inputs, with the progress it published.
struct RunResult {
    QList<JobPtr> jobs;
    QList<double> progress;
};

// The recorder and the spy are attached before run(), so nothing published at the start is missed.
// The run has to end from the event loop: wait() counts only signals that arrive while it is
// waiting, here for up to four minutes.
RunResult runJobs(const QList<QUrl>& inputs, const OptionSet& options) {
    JobQueue manager;
    RunResult result;
    QObject::connect(&manager, &JobQueue::currentProgressChanged, &manager,
                     [&](double progress) { result.progress.append(progress); });
    QSignalSpy finished(&manager, &JobQueue::runFinished);
    result.jobs = JobFactory::makeJobs(inputs, options);
    manager.addJobs(result.jobs);
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a RunResult. A failed run therefore still comes back to the caller,
    // who checks the jobs.
    EXPECT_TRUE(manager.run());
    EXPECT_TRUE(finished.wait(240000));
    return result;
}

void useBuiltEncoder() {
    prefs::runner::gifskiPath.write(TestEnvironment::buildDir() + u"/ovalith-gifski"_s);
}

} // namespace

TEST(GifJob, VideoBecomesAGifWithRisingProgress) {
    useBuiltEncoder();
    const QString input =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 160, 120, 2.0, 10);
    OptionSet options;
    options.videoFormat = VideoFormat::gif;
    options.fps = 5;
    options.gifConversionQuality = K::good;
    options.gifConversionDimension = GifDimension::half;

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    const JobPtr& job = run.jobs.first();
    EXPECT_EQ(job->kind(), OutputKind::gif);
    EXPECT_FALSE(job->error().has_value()) << job->error().value_or(QString()).toStdString();
    // Read after the run has ended: the job is expected to keep its running text.
    EXPECT_EQ(job->status(), u"Converting"_s);

    const GifFacts gif = GifFacts::read(job->outputFileURL().toLocalFile());
    ASSERT_TRUE(gif.readable);
    // Half of 160 x 120.
    EXPECT_EQ(gif.width, 80);
    EXPECT_EQ(gif.height, 60);
    // Two seconds at the 5 frames per second asked for make 10 frames of 200 ms each, so the
    // duration survives the lower rate.
    EXPECT_EQ(gif.frames.size(), 10);
    EXPECT_EQ(gif.totalMs(), 2000);

    // Progress starts at 0 and climbs through the encoder's bar. The reader counts whole
    // chunks, and bars drawn in quick succession may arrive in one chunk and read as their
    // average, so the last value is only near the end.
    ASSERT_GE(run.progress.size(), 3);
    EXPECT_EQ(run.progress.first(), 0.0);
    EXPECT_GT(run.progress.last(), 0.5);
    // Equal neighbours pass; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(run.progress.cbegin(), run.progress.cend()));
    // Needed beside the checks above: a sequence such as 0, 1, 1 would satisfy them without ever
    // showing a value in between.
    EXPECT_TRUE(std::any_of(run.progress.cbegin(), run.progress.cend(),
                            [](double p) { return p > 0 && p < 1; }));
}

TEST(GifJob, GifIsReencodedAtItsOwnRateAndLeftInPlace) {
    useBuiltEncoder();
    const QString input =
        MediaFixtures::animatedGif(TestEnvironment::path(u"anim.gif"_s), 128, 96, 10);
    OptionSet options;
    // No frame rate is set here, so the 10 frames and 1000 ms checked below can only come from the
    // input itself.
    options.gifCompressionQuality = K::high;
    options.gifCompressionDimension = GifDimension::threeQuarters;

    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, options);
    ASSERT_EQ(run.jobs.size(), 1);
    const JobPtr& job = run.jobs.first();
    EXPECT_EQ(job->kind(), OutputKind::gifCompress);
    EXPECT_FALSE(job->error().has_value()) << job->error().value_or(QString()).toStdString();

    const QString output = job->outputFileURL().toLocalFile();
    const GifFacts gif = GifFacts::read(output);
    ASSERT_TRUE(gif.readable);
    // Three quarters of 128 x 96.
    EXPECT_EQ(gif.width, 96);
    EXPECT_EQ(gif.height, 72);
    EXPECT_EQ(gif.frames.size(), 10);
    EXPECT_EQ(gif.totalMs(), 1000);
    EXPECT_TRUE(QFileInfo::exists(input));
}

TEST(GifJob, CorruptInputFailsWithTheEncodersReasonAndNoResult) {
    useBuiltEncoder();
    const QString input = MediaFixtures::textFile(TestEnvironment::path(u"broken.gif"_s));
    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, OptionSet());
    // The text file still gets a job, and runJobs expects the run to start and finish as usual.
    // The failure shows only in the job's error.
    ASSERT_EQ(run.jobs.size(), 1);
    const JobPtr& job = run.jobs.first();
    ASSERT_TRUE(job->error().has_value());
    EXPECT_FALSE(QFileInfo::exists(job->outputFileURL().toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(input));
}

TEST(GifJob, AToolThatIsNotGifskiRunsButTheJobCarriesTheMessage) {
    // The stand-in tool accepts any arguments and writes nothing.
    prefs::runner::gifskiPath.write(TestEnvironment::buildDir() + u"/ovalith-fake-tool"_s);
    const QString input =
        MediaFixtures::animatedGif(TestEnvironment::path(u"anim.gif"_s), 64, 48, 5);
    const RunResult run = runJobs({QUrl::fromLocalFile(input)}, OptionSet());
    ASSERT_EQ(run.jobs.size(), 1);
    // An empty optional is unequal to any string, so this also fails when the job has no error at
    // all.
    EXPECT_EQ(run.jobs.first()->error(), u"gifski setting is incorrect"_s);
}

TEST(GifJob, BarChunksReadAsFractionsOfTheWork) {
    // What the runner's reader makes of the encoder's output, chunk by chunk.
    const ProgressReader reader(OutputKind::gifCompress, 1.0);
    // Ten marks out of twenty cells. The carriage return is not counted as a cell, or this would
    // be 10/21.
    EXPECT_EQ(reader.fractionOf("\r##########.........."), 0.5);
    EXPECT_EQ(reader.fractionOf("\r" + QByteArray(50, '.')), 0.0);
    // The bar's length is taken from the chunk, 20 cells above and 50 here, and the closing
    // newline does not lower the result to 50/51.
    EXPECT_EQ(reader.fractionOf("\r" + QByteArray(50, '#') + "\n"), 1.0);
}
