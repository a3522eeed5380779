#include "history/CompressionHistoryStore.h"
#include "history/ResultsStep.h"
#include "model/Preferences.h"
#include "platform/PreferenceStore.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

CompressionHistory record(const QString& id) {
    return {id, u"/tmp/"_s + id + u".png"_s, u"2 kB"_s, u"1 kB"_s, u"1 kB"_s, u"1 second"_s, 0.5};
}

HistoryChange imageRecorded(const QString& id) {
    HistoryChange change;
    change.increments.imageCompressed = 1;
    change.increments.sizeReduced = 1000;
    change.appended = {record(id)};
    return change;
}

QList<CompressionHistory> storedRecords() {
    return CompressionHistory::decodeList(prefs::compressionHistories.read());
}

QSet<QString> idsOf(const QList<CompressionHistory>& records) {
    QSet<QString> ids;
    for (const CompressionHistory& r : records)
        ids.insert(r.id);
    return ids;
}

class CompressionHistoryStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush();
    }
};

} // namespace

TEST_F(CompressionHistoryStoreTest, TheViewChangesAtOnceAndTheStoreCatchesUp) {
    CompressionHistoryStore store;
    store.flush();
    ASSERT_TRUE(store.isLoaded());
    int recordsSignals = 0;
    QObject::connect(&store, &CompressionHistoryStore::recordsChanged, &store,
                     [&] { ++recordsSignals; });

    for (int i = 0; i < 40; ++i)
        store.apply(imageRecorded(u"r%1"_s.arg(i)));
    EXPECT_EQ(store.records().size(), 40); // before anything is written
    EXPECT_EQ(store.counters().imageCompressed, 40);
    EXPECT_EQ(recordsSignals, 40);

    store.flush();
    EXPECT_EQ(storedRecords(), store.records());
    EXPECT_EQ(HistoryCounters::read(), store.counters());
    EXPECT_EQ(store.records().first().id, u"r0"_s); // oldest first

    CompressionHistoryStore fresh;
    fresh.flush();
    EXPECT_EQ(fresh.records(), store.records());
    EXPECT_EQ(fresh.counters().sizeReduced, 40'000);
}

TEST_F(CompressionHistoryStoreTest, AStoreThatGoesAwayWritesWhatIsPendingFirst) {
    {
        CompressionHistoryStore store;
        for (int i = 0; i < 5; ++i)
            store.apply(imageRecorded(u"r%1"_s.arg(i)));
    }
    EXPECT_EQ(storedRecords().size(), 5);
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 5);
}

TEST_F(CompressionHistoryStoreTest, ChangesStoredByOthersAreKeptAndShown) {
    CompressionHistoryStore store;
    store.apply(imageRecorded(u"mine-1"_s));
    store.flush();

    // Another process appends a record and counts a conversion meanwhile.
    PreferenceStore::update([] {
        QList<CompressionHistory> records = storedRecords();
        records.append(record(u"theirs"_s));
        prefs::compressionHistories.write(CompressionHistory::encodeList(records));
        prefs::gifConverted.write(prefs::gifConverted.read() + 1);
    });

    store.apply(imageRecorded(u"mine-2"_s));
    EXPECT_EQ(store.records().size(), 2); // not read yet
    store.flush();
    const QList<CompressionHistory> stored = storedRecords();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(0).id, u"mine-1"_s);
    EXPECT_EQ(stored.at(1).id, u"theirs"_s);
    EXPECT_EQ(stored.at(2).id, u"mine-2"_s);
    EXPECT_EQ(store.records(), stored);
    EXPECT_EQ(store.counters().gifConverted, 1);
    EXPECT_EQ(store.counters().imageCompressed, 2);
}

TEST_F(CompressionHistoryStoreTest, AwkwardFileNamesSurviveTheStoreUnchanged) {
    CompressionHistoryStore store;
    const QString names[] = {
        u"/home/ü/Fotos/Größe \"1\", [a]; b=c #d.png"_s,
        u"/tmp/back\\slash\ttab\nnewline @at.mp4"_s,
        u"/tmp/日本語 🎬.gif"_s,
        u"@ leading at.png"_s,
    };
    for (const QString& name : names) {
        HistoryChange change = imageRecorded(name);
        change.appended.first().fileName = name;
        store.apply(change);
    }
    store.flush();
    const QList<CompressionHistory> stored = storedRecords();
    ASSERT_EQ(stored.size(), std::size(names));
    for (qsizetype i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored.at(i).fileName, names[i]);
    EXPECT_EQ(stored, store.records());
}

TEST_F(CompressionHistoryStoreTest, ACommandLineOverrideNeverReplacesTheStoredList) {
    CompressionHistoryStore store;
    store.apply(imageRecorded(u"kept"_s));
    store.flush();
    PreferenceStore::setOverride(u"compressionHistories"_s, u"[]"_s);
    PreferenceStore::setOverride(u"imageCompressed"_s, 100);
    store.apply(imageRecorded(u"added"_s));
    store.flush();
    PreferenceStore::clearOverrides();
    const QList<CompressionHistory> stored = storedRecords();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).id, u"kept"_s);
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 2);
}

TEST_F(CompressionHistoryStoreTest, TwoStoresWritingInTurnLoseNothing) {
    CompressionHistoryStore a;
    CompressionHistoryStore b;
    for (int i = 0; i < 30; ++i) {
        a.apply(imageRecorded(u"a%1"_s.arg(i)));
        b.apply(imageRecorded(u"b%1"_s.arg(i)));
        if (i % 7 == 0)
            QThread::usleep(300);
    }
    a.flush();
    b.flush();
    const QList<CompressionHistory> stored = storedRecords();
    EXPECT_EQ(stored.size(), 60);
    EXPECT_EQ(idsOf(stored).size(), 60);
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 60);
    a.reload();
    a.flush();
    EXPECT_EQ(a.records(), stored);
}

TEST_F(CompressionHistoryStoreTest, TwoProcessesRecordingAtOnceLoseNoRecordAndNoCount) {
    CompressionHistoryStore& store = CompressionHistoryStore::shared();
    store.reload();
    store.flush();

    constexpr int perProcess = 40;
    const QString recorder = TestEnvironment::buildDir() + u"/ovalith-history-recorder"_s;
    QProcess images;
    QProcess conversions;
    images.start(recorder, {u"other"_s, QString::number(perProcess), u"image"_s});
    conversions.start(recorder, {u"gifs"_s, QString::number(perProcess), u"gif"_s});
    ASSERT_TRUE(images.waitForStarted());
    ASSERT_TRUE(conversions.waitForStarted());

    // This process records at the same time, through the runner's own path.
    for (int i = 0; i < perProcess; ++i) {
        ResultsStep::Outcome outcome;
        outcome.kind = OutputKind::image;
        outcome.reduced = 1000;
        outcome.record = record(u"self-%1"_s.arg(i));
        ResultsStep::apply(outcome);
        QThread::usleep(500);
    }
    ASSERT_TRUE(images.waitForFinished(120'000));
    ASSERT_TRUE(conversions.waitForFinished(120'000));
    EXPECT_EQ(images.exitCode(), 0) << images.readAllStandardError().toStdString();
    EXPECT_EQ(conversions.exitCode(), 0) << conversions.readAllStandardError().toStdString();
    store.flush();

    const QList<CompressionHistory> stored = storedRecords();
    EXPECT_EQ(stored.size(), 2 * perProcess);
    const QSet<QString> ids = idsOf(stored);
    for (int i = 0; i < perProcess; ++i) {
        EXPECT_TRUE(ids.contains(u"self-%1"_s.arg(i))) << i;
        EXPECT_TRUE(ids.contains(u"other-%1"_s.arg(i))) << i;
    }
    const HistoryCounters counters = HistoryCounters::read();
    EXPECT_EQ(counters.imageCompressed, 2 * perProcess);
    EXPECT_EQ(counters.gifConverted, perProcess);
    EXPECT_EQ(counters.sizeReduced, 3 * perProcess * 1000);

    store.reload();
    store.flush();
    EXPECT_EQ(store.records(), stored);
    EXPECT_EQ(store.counters(), counters);
}
