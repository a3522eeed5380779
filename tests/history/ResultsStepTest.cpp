/*
 * Follows finished jobs through ResultsStep::record() and checks the three places where the
 * outcome shows: the stored list, the counters and the usage signals. finishedJob() creates real
 * files of chosen sizes, because the savings come from sizes on disk. The step leaves work for the
 * main thread and the store saves separately, so results may be read only after settle(). The
 * store is shared by the whole process, so the fixture reloads it before each test.
 */
#include "history/ResultsStep.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"
#include "support/UsageRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

namespace {

VideoOutput videoOutput(VideoQuality quality) {
    VideoOutput output;
    output.videoQuality = quality;
    return output;
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// caller carries on.
void writeBytes(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(size, 'x'));
}

// Describes a job by its files. An empty outputBytes means that no output file is written, which
// differs from 0, an output that exists but is empty.
struct JobSetup {
    OutputType type;
    QString inputName;
    std::optional<qint64> inputBytes; // nothing: the input does not exist, its size is unknown
    std::optional<qint64> outputBytes;
    double seconds = 3;
    std::optional<QString> error = std::nullopt;
};

JobPtr finishedJob(const JobSetup& setup) {
    const QString input = TestEnvironment::path(setup.inputName);
    if (setup.inputBytes)
        writeBytes(input, *setup.inputBytes);
    QDir().mkpath(QFileInfo(input).absolutePath());
    // The job has to exist before the output can be written, because it is the job that decides
    // the output path.
    auto job = std::make_shared<Job>(QUrl::fromLocalFile(input), setup.type, OutputFolder::same,
                                     QString(), QString(), false);
    if (setup.outputBytes)
        writeBytes(job->outputFileURL().toLocalFile(), *setup.outputBytes);
    job->setTotalTime(setup.seconds);
    job->setError(setup.error);
    return job;
}

QList<CompressionHistory> storedRecords() {
    return CompressionHistory::decodeList(prefs::compressionHistories.read());
}

class ResultsStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        usage = UsageRecorder::install();
        // The shared store still holds what the previous test left in memory. Reloading drops
        // that, and the flush waits until the reload is done.
        store().reload(); // this test's own, empty preference store
        store().flush();
    }
    void TearDown() override {
        // Lets pending work finish while the recorder and the test locale are still in place, so
        // nothing from this test reaches the next one.
        settle();
        UsageAnalytics::install(nullptr);
        QLocale::setDefault(m_locale);
    }

    static CompressionHistoryStore& store() { return CompressionHistoryStore::shared(); }
    // Runs the main-thread tasks the step started, then waits until they are stored.
    static void settle() {
        // The order matters: the posted tasks are what hand the changes to the store, so flushing
        // first would wait for nothing.
        QCoreApplication::sendPostedEvents();
        store().flush();
    }
    void record(const JobSetup& setup) {
        ResultsStep::record(finishedJob(setup));
        settle();
    }

    std::shared_ptr<UsageRecorder> usage;

private:
    // Holds the default locale from before SetUp(), for TearDown() to restore.
    QLocale m_locale;
};

} // namespace

TEST_F(ResultsStepTest, ReducedSizeAndPercentageAreRecordedCountedAndSignalled) {
    // The saving is 2,000,000 - 500,000 = 1,500,000 bytes, and divided by the input size that
    // gives 0.75.
    const JobPtr job =
        finishedJob({videoOutput(K::high), u"Movies/clip.mp4"_s, 2'000'000, 500'000, 3.0});
    ResultsStep::record(job);
    settle();

    const QList<CompressionHistory> records = storedRecords();
    ASSERT_EQ(records.size(), 1);
    const CompressionHistory& record = records.first();
    // Parsing the id and writing it again must give the same text, so it is a UUID in Qt's own
    // form without braces: 32 hex digits and 4 hyphens, 36 characters. Text that is not a UUID
    // would come back as the null one.
    EXPECT_EQ(QUuid::fromString(record.id).toString(QUuid::WithoutBraces), record.id);
    EXPECT_EQ(record.id.size(), 36);
    EXPECT_EQ(record.fileName, job->outputFileURL().toLocalFile());
    EXPECT_EQ(record.originalSize, u"2 MB"_s);
    EXPECT_EQ(record.compressedSize, u"500 kB"_s);
    EXPECT_EQ(record.reducedSize, u"1.5 MB"_s);
    EXPECT_EQ(record.timeTaken, u"3 seconds"_s);
    EXPECT_DOUBLE_EQ(record.reducePercentage, 0.75);
    EXPECT_EQ(record.percent(), 75);
    // The view in memory and the stored text must agree once the store is flushed.
    EXPECT_EQ(store().records(), records);

    const HistoryCounters counters = HistoryCounters::read();
    EXPECT_EQ(counters.videoCompressed, 1);
    EXPECT_EQ(counters.sizeReduced, 1'500'000);
    EXPECT_EQ(counters.totalCompressed(), 1);
    EXPECT_EQ(store().counters(), counters);

    ASSERT_EQ(usage->names(), QStringList{u"compress.finish"_s});
    // Sizes are sent twice, as a plain byte count and as the text shown to the user, and all
    // values are strings.
    const UsageParameters expected{
        {u"inputFileSize"_s, u"2000000"_s},
        {u"inputFileSizeString"_s, u"2 MB"_s},
        {u"inputFileFormat"_s, u"mp4"_s},
        {u"outputFileSize"_s, u"500000"_s},
        {u"outputFileSizeString"_s, u"500 kB"_s},
        {u"outputFileFormat"_s, u"mp4"_s},
        {u"reducedSize"_s, u"1500000"_s},
        {u"reducedSizeString"_s, u"1.5 MB"_s},
        {u"totalTime"_s, u"3"_s},
        {u"hardwareAccelerationEnabled"_s, u"false"_s},
    };
    EXPECT_EQ(usage->signalsSent().first().parameters, expected);
}

TEST_F(ResultsStepTest, EachKindCountsOnItsOwnCounterAndConversionsToGifAreNeverListed) {
    // The member pointer names the counter that must go up by one for each kind. A conversion to
    // GIF has its own counter and signal, and it stays out of both the list and the total.
    const struct {
        OutputType type;
        QString input;
        qint64 HistoryCounters::*counter;
        bool listed;
        QString signal;
    } cases[] = {
        {videoOutput(K::high), u"a.mov"_s, &HistoryCounters::videoCompressed, true,
         u"compress.finish"_s},
        {ImageOutput{}, u"b.png"_s, &HistoryCounters::imageCompressed, true, u"compress.finish"_s},
        {GifCompressOutput{K::high}, u"c.gif"_s, &HistoryCounters::gifCompressed, true,
         u"compress.finish"_s},
        {GifOutput{K::high}, u"d.mp4"_s, &HistoryCounters::gifConverted, false,
         u"convert.finish.gif"_s},
    };
    qsizetype listed = 0;
    for (const auto& c : cases) {
        // Preferences carry over between the rows of the table, so each row compares against a
        // fresh snapshot instead of fixed values.
        const HistoryCounters before = HistoryCounters::read();
        record({c.type, c.input, 4000, 1000});
        const HistoryCounters after = HistoryCounters::read();
        EXPECT_EQ(after.*c.counter, before.*c.counter + 1) << c.input.toStdString();
        // Bytes saved count for every kind, conversions to GIF included: 4000 - 1000 = 3000.
        EXPECT_EQ(after.sizeReduced, before.sizeReduced + 3000);
        EXPECT_EQ(after.totalCompressed(), before.totalCompressed() + (c.listed ? 1 : 0));
        listed += c.listed ? 1 : 0;
        EXPECT_EQ(storedRecords().size(), listed) << c.input.toStdString();
        EXPECT_EQ(usage->names().last(), c.signal);
    }
    EXPECT_EQ(usage->names().size(), 4);
}

TEST_F(ResultsStepTest, ALargerOutputIsListedWithANegativeSavingButNotSubtracted) {
    // The output is 500 bytes larger, so the record gets -500 / 1000 = -0.5. The running sum of
    // saved bytes ignores the loss and stays at 0, although the file still counts as compressed.
    record({ImageOutput{}, u"photo.png"_s, 1000, 1500});
    const QList<CompressionHistory> records = storedRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().reducedSize, u"-500 bytes"_s);
    EXPECT_DOUBLE_EQ(records.first().reducePercentage, -0.5);
    EXPECT_EQ(records.first().percent(), -50);
    const HistoryCounters counters = HistoryCounters::read();
    EXPECT_EQ(counters.sizeReduced, 0);
    EXPECT_EQ(counters.imageCompressed, 1);
    EXPECT_EQ(usage->signalsSent().first().parameters.value(u"reducedSize"_s), u"-500"_s);
}

TEST_F(ResultsStepTest, AnUnknownInputSizeLeavesTheOriginalSizeEmptyAndDividesByOne) {
    // An input that cannot be measured counts as 0 bytes, which gives a saving of 0 - 250 = -250.
    // Dividing by 1 in place of 0 keeps the percentage finite, at -250.0.
    record({ImageOutput{}, u"gone.png"_s, std::nullopt, 250});
    const QList<CompressionHistory> records = storedRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().originalSize, QString());
    EXPECT_EQ(records.first().reducedSize, u"-250 bytes"_s);
    EXPECT_DOUBLE_EQ(records.first().reducePercentage, -250.0);
    const UsageParameters parameters = usage->signalsSent().first().parameters;
    EXPECT_EQ(parameters.value(u"inputFileSize"_s), u"0"_s);
    // The size text is empty rather than \"0 bytes\", so an unknown size is not shown as a real
    // one.
    EXPECT_EQ(parameters.value(u"inputFileSizeString"_s), QString());
}

TEST_F(ResultsStepTest, AJobOfAFifthOfASecondTookOneSecond) {
    record({ImageOutput{}, u"quick.jpg"_s, 5000, 4000, 0.2});
    ASSERT_EQ(storedRecords().size(), 1);
    EXPECT_EQ(storedRecords().first().timeTaken, u"1 second"_s);
    // The signal carries the measured time, while the record holds the text rounded up to whole
    // seconds.
    EXPECT_EQ(usage->signalsSent().first().parameters.value(u"totalTime"_s), u"0.2"_s);
}

TEST_F(ResultsStepTest, WithTheSwitchOffCountersGrowButNothingIsListed) {
    // Written straight to the preference after the store was loaded, so the new value has to take
    // effect without another reload.
    prefs::shouldSaveCompressionHistory.write(false);
    record({videoOutput(K::high), u"clip.mp4"_s, 3000, 1000});
    EXPECT_TRUE(storedRecords().isEmpty());
    EXPECT_TRUE(store().records().isEmpty());
    EXPECT_EQ(HistoryCounters::read().videoCompressed, 1);
    EXPECT_EQ(HistoryCounters::read().sizeReduced, 2000);
    EXPECT_EQ(usage->names(), QStringList{u"compress.finish"_s});
}

TEST_F(ResultsStepTest, AFailedJobOnlySendsTheErrorSignal) {
    // An output of 100 bytes exists, yet the error alone decides: the job is neither listed nor
    // counted. The upper-case extension shows that the reported format keeps its spelling.
    record({videoOutput(K::high), u"Broken.MP4"_s, 1234, 100, 1, u"ffmpeg failed"_s});
    EXPECT_TRUE(storedRecords().isEmpty());
    EXPECT_TRUE(HistoryCounters::read().isZero());
    ASSERT_EQ(usage->names(), QStringList{u"compress.error"_s});
    const UsageParameters expected{{u"error"_s, u"ffmpeg failed"_s},
                                   {u"inputFileSize"_s, u"1234"_s},
                                   {u"inputFileSizeString"_s, u"1 kB"_s},
                                   {u"inputFileFormat"_s, u"MP4"_s}};
    EXPECT_EQ(usage->signalsSent().first().parameters, expected);
}

// No output and an output of 0 bytes are treated alike. Neither counts as a success or as an
// error, so not even a signal is sent.
TEST_F(ResultsStepTest, AMissingOrEmptyOutputRecordsNothingAtAll) {
    record({ImageOutput{}, u"none.png"_s, 1000, std::nullopt});
    record({ImageOutput{}, u"empty.png"_s, 1000, 0});
    EXPECT_TRUE(storedRecords().isEmpty());
    EXPECT_TRUE(HistoryCounters::read().isZero());
    EXPECT_TRUE(usage->names().isEmpty());
}

TEST_F(ResultsStepTest, AStoredListThatDoesNotDecodeReadsAsEmptyAndIsReplacedByTheNextRecord) {
    // The record lacks most of its keys, so the list is readable JSON that still does not decode.
    prefs::compressionHistories.write(u"[{\"id\":\"half a record\"}]"_s);
    store().reload();
    store().flush();
    EXPECT_TRUE(store().records().isEmpty());

    record({ImageOutput{}, u"photo.png"_s, 1000, 500});
    const QList<CompressionHistory> records = storedRecords();
    // One record, not two: nothing of the unreadable list is carried over.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().compressedSize, u"500 bytes"_s);
    EXPECT_EQ(store().records(), records);
}

TEST_F(ResultsStepTest, TurningTheSwitchOffEmptiesTheListButKeepsTheCounters) {
    for (int i = 0; i < 3; ++i)
        record({ImageOutput{}, u"p%1.png"_s.arg(i), 1000, 500});
    ASSERT_EQ(storedRecords().size(), 3);

    store().setShouldSaveCompressionHistory(false);
    // Read before the flush on purpose, since the view has to change without waiting for the save.
    EXPECT_TRUE(store().records().isEmpty()); // at once, in the view
    store().flush();
    EXPECT_TRUE(storedRecords().isEmpty());
    EXPECT_FALSE(prefs::shouldSaveCompressionHistory.read());
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 3);

    // Recorded while the switch is off, so this job raises the counter without adding a row.
    record({ImageOutput{}, u"off.png"_s, 1000, 500});
    EXPECT_TRUE(storedRecords().isEmpty());

    store().setShouldSaveCompressionHistory(true); // resumes recording, brings nothing back
    record({ImageOutput{}, u"on.png"_s, 1000, 500});
    EXPECT_EQ(storedRecords().size(), 1);
    // Three jobs before the switch, one while it was off and one after it came back on make 5,
    // while the list holds just the last of them.
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 5);
}
