// The queue running several jobs at once, with the stand-in tool: which jobs share the machine,
// names in input order, a stop with several tools running, a failure beside successes.
#include "engine/JobQueue.h"
#include "engine/SlotRules.h"
#include "history/CompressionHistoryStore.h"
#include "model/PathNames.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString input(const QString& name) {
    return MediaFixtures::textFile(TestEnvironment::path(u"in/"_s + name), QByteArray(1000, 'i'));
}

// An empty folder puts the result beside the input with the suffix _out, which keeps it apart from
// the input. A given folder drops the suffix, so inputs from different places can end up wanting
// the same name there.
JobPtr job(const QString& path, const OutputType& type, const QString& folder = {}) {
    return std::make_shared<Job>(QUrl::fromLocalFile(path), type,
                                 folder.isEmpty() ? OutputFolder::same : OutputFolder::custom,
                                 folder, folder.isEmpty() ? u"_out"_s : QString(), false);
}

const ImageOutput jpg{ImageQuality::good, ImageFormat::jpg, ImageDimension::same};
const VideoOutput mp4{VideoQuality::Kind::high, VideoDimension::same, VideoFormat::mp4};

// A log that cannot be opened reads as no lines, so a search for an expected line fails instead of
// the test crashing.
QStringList logLines(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Each test calls tools() before it starts the queue, then reads what happened from the log and
// from the mark files. The queue is declared after the desktop, so it is destroyed first, while
// the desktop still exists.
class SideBySideTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.install(); }

    // Arguments for the stand-in tool: its name in the log, and its steps per job name.
    void tools(QHash<QString, QStringList> steps) {
        // The steps are copied into the function, because it is called later, once the queue
        // starts a tool. They are looked up by base name: in/p1.png finds the steps of p1, and a
        // name with no entry gets just the common arguments.
        queue.toolArguments = [this, steps](const Job& job) {
            const QString name = QFileInfo(job.userInputURL().toLocalFile()).completeBaseName();
            return QStringList{u"--log"_s,           log,          u"--name"_s, name, u"--env"_s,
                               u"OMP_NUM_THREADS"_s, u"--bytes"_s, u"10"_s} +
                   steps.value(name);
        };
    }
    // The marks lie outside in/, so they do not count when a test lists what was left beside the
    // inputs.
    QString mark(const QString& name) const { return TestEnvironment::path(name + u".on"_s); }

    FakeDesktop desktop;
    FakeToolQueue queue;
    QString log = TestEnvironment::path(u"tools.log"_s);
};

} // namespace

// Two slots and three pictures: a and b can end well only by overlapping, while c exits with 1.
// The failure must reach neither the other jobs nor the history counter, yet it still counts as
// finished.
TEST_F(SideBySideTest, PicturesRunTogetherEachOnItsShareOfTheCoresAndAFailureStaysItsOwn) {
    prefs::maxConcurrentJobs.write(2);
    // Each of the first two waits until the other has started: both end well only side by side.
    tools({{u"a"_s, {u"--touch"_s, mark(u"a"_s), u"--await"_s, mark(u"b"_s)}},
           {u"b"_s, {u"--touch"_s, mark(u"b"_s), u"--await"_s, mark(u"a"_s)}},
           {u"c"_s, {u"--exit"_s, u"1"_s}}});
    const JobPtr a = job(input(u"a.png"_s), jpg);
    const JobPtr b = job(input(u"b.png"_s), jpg);
    const JobPtr c = job(input(u"c.png"_s), jpg);
    // The store is shared, so the test compares the counter with its value before the run and does
    // not expect a total starting at zero.
    const qint64 countedBefore = CompressionHistoryStore::shared().counters().imageCompressed;
    QList<JobPtr> finished;
    QObject::connect(&queue, &JobQueue::jobFinished, &queue,
                     [&](const JobPtr& done) { finished.append(done); });
    int mostRunning = 0;
    // The peak is taken at each change of the running list. Afterwards the list is empty, so the
    // overlap could not be read from it at the end.
    QObject::connect(&queue, &JobQueue::runningJobsChanged, &queue,
                     [&] { mostRunning = std::max(mostRunning, int(queue.runningJobs().size())); });
    queue.addJobs({a, b, c});
    RunnerHarness::runToEnd(queue);

    EXPECT_FALSE(a->error()) << a->error().value_or(QString()).toStdString();
    EXPECT_FALSE(b->error()) << b->error().value_or(QString()).toStdString();
    EXPECT_TRUE(c->error());
    EXPECT_EQ(queue.slotCount(), 2);
    EXPECT_EQ(mostRunning, 2);
    EXPECT_EQ(finished.size(), 3);
    EXPECT_EQ(queue.finishedCount(), 3);
    // A failed job still fills its part of the overall bar, otherwise a run with a failure would
    // stop short of 1.0.
    EXPECT_DOUBLE_EQ(queue.overallProgress(), 1.0);
    EXPECT_TRUE(queue.runningJobs().isEmpty());
    EXPECT_EQ(CompressionHistoryStore::shared().counters().imageCompressed - countedBefore, 2);
    // The same share the queue should hand out with two slots: 8 usable cores give 4 threads, and
    // a single core gives 1 / 2 = 0, raised to 1 because a tool needs at least one thread.
    const QString threads = QString::number(std::max(1, SlotRules::usableCores() / 2));
    EXPECT_TRUE(logLines(log).contains(u"env a "_s + threads))
        << logLines(log).join(u'|').toStdString();
}

// Three slots would have room for a picture beside the video, so only the rule that a video runs
// alone can keep them apart. The list order p1, p2, v, p3, p4 must also hold: p3 may not overtake
// the waiting video.
TEST_F(SideBySideTest, AVideoRunsWithNothingBesideItAndThePicturesAroundItSideBySide) {
    prefs::maxConcurrentJobs.write(3);
    // The pictures of each pair end only once the other has started beside it.
    tools({{u"p1"_s, {u"--touch"_s, mark(u"p1"_s), u"--await"_s, mark(u"p2"_s)}},
           {u"p2"_s, {u"--touch"_s, mark(u"p2"_s), u"--await"_s, mark(u"p1"_s)}},
           {u"p3"_s, {u"--touch"_s, mark(u"p3"_s), u"--await"_s, mark(u"p4"_s)}},
           {u"p4"_s, {u"--touch"_s, mark(u"p4"_s), u"--await"_s, mark(u"p3"_s)}}});
    QList<JobPtr> jobs;
    for (const QString& name : {u"p1.png"_s, u"p2.png"_s, u"v.mp4"_s, u"p3.png"_s, u"p4.png"_s})
        jobs.append(job(input(name), name.endsWith(u".mp4"_s) ? OutputType(mp4) : jpg));
    queue.addJobs(jobs);
    RunnerHarness::runToEnd(queue);

    for (const JobPtr& each : jobs)
        EXPECT_FALSE(each->error()) << each->error().value_or(QString()).toStdString();
    const QStringList lines = logLines(log);
    // A line's position in the log stands for its time, so a smaller index means earlier.
    const auto at = [&](const QString& line) {
        return lines.indexOf(line);
    };
    // The later of the two endings must come before the video begins.
    EXPECT_LT(std::max(at(u"end p1"_s), at(u"end p2"_s)), at(u"begin v"_s))
        << lines.join(u'|').toStdString();
    // The earlier of the two beginnings must come after the video has ended.
    EXPECT_LT(at(u"end v"_s), std::min(at(u"begin p3"_s), at(u"begin p4"_s)))
        << lines.join(u'|').toStdString();
    // The video keeps every core.
    EXPECT_TRUE(lines.contains(u"env v "_s + qEnvironmentVariable("OMP_NUM_THREADS", u"-"_s)));
}

// Two inputs with the same base name go to one folder. The plain name belongs to the first in the
// list even though it finishes last, so names cannot be given out in order of completion.
TEST_F(SideBySideTest, NamesFollowTheInputOrderWhateverFinishesFirst) {
    prefs::maxConcurrentJobs.write(2);
    const QString folder = TestEnvironment::path(u"out"_s);
    QDir().mkpath(folder);
    // Both become "a.jpg"; the first listed is the slower one.
    tools({{u"a"_s,
            {u"--touch"_s, mark(u"a"_s), u"--await"_s, mark(u"a2"_s), u"--sleep"_s, u"300"_s}}});
    const JobPtr first = job(input(u"a.png"_s), jpg, folder);
    const JobPtr second = job(input(u"sub/a.jpg"_s), jpg, folder);
    // Both jobs have the base name a, so the lookup by name cannot tell them apart and the address
    // of the job does. The earlier function is copied into inner before the assignment replaces
    // it; calling queue.toolArguments from inside would call this function again without end.
    queue.toolArguments = [this, inner = queue.toolArguments, first](const Job& j) {
        QStringList arguments = inner(j);
        if (&j != first.get()) // the second starts, tells the first, and ends at once
            arguments += {u"--touch"_s, mark(u"a2"_s)};
        return arguments;
    };
    queue.addJobs({first, second});
    RunnerHarness::runToEnd(queue);

    // The paths below mean something only for jobs that succeeded, so a failure ends the test
    // here.
    ASSERT_FALSE(first->error()) << first->error().value_or(QString()).toStdString();
    ASSERT_FALSE(second->error()) << second->error().value_or(QString()).toStdString();
    EXPECT_EQ(first->outputFileURL().toLocalFile(), folder + u"/a.jpg"_s);
    EXPECT_EQ(second->outputFileURL().toLocalFile(),
              folder + u'/' + PathNames::numberedName(u"a"_s, 1, u"jpg"_s));
}

// Four jobs on three slots: a, b and c are running at the stop and d is still waiting, so both
// situations are covered at once.
TEST_F(SideBySideTest, AStopEndsEveryRunningToolAndLeavesNothingBehind) {
    prefs::maxConcurrentJobs.write(3);
    QHash<QString, QStringList> steps;
    QList<JobPtr> jobs;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        // The long sleep keeps a started tool busy, so its end comes from the stop and not from
        // its own work.
        steps.insert(name, {u"--touch"_s, mark(name), u"--sleep"_s, u"60000"_s});
        jobs.append(job(input(name + u".png"_s), jpg));
    }
    tools(steps);
    queue.addJobs(jobs);
    QList<JobPtr> ended;
    QObject::connect(&queue, &JobQueue::runFinished, &queue,
                     [&](const QList<JobPtr>& list) { ended = list; });
    ASSERT_TRUE(queue.run());
    // The stop must hit three running tools. Each mark is written by the tool itself, so waiting
    // for all three proves they have started, which run() returning does not.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(mark(u"a"_s)) && QFileInfo::exists(mark(u"b"_s)) &&
                   QFileInfo::exists(mark(u"c"_s));
        },
        30000));
    queue.terminate();
    // The tools end while events are processed, so the test waits for the queue to settle before
    // it looks at errors and files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !queue.isRunning(); }, 30000));

    // Just the three that were started carry the stop message; d is judged by its absent mark.
    for (const JobPtr& each : jobs.first(3)) {
        EXPECT_EQ(each->error(), JobQueue::stoppedMessage());
        EXPECT_FALSE(QFileInfo::exists(each->outputFileURL().toLocalFile()));
        EXPECT_TRUE(QFileInfo::exists(each->inputFileURL().toLocalFile()));
    }
    EXPECT_FALSE(QFileInfo::exists(mark(u"d"_s))); // never started
    EXPECT_TRUE(queue.jobs().isEmpty());
    // Nothing left in the output folder but the inputs: no staging folder, no partial result.
    EXPECT_EQ(QDir(TestEnvironment::path(u"in"_s))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              4);
}
