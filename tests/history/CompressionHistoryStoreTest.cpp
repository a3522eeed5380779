/*
 * Drives CompressionHistoryStore through apply, which changes the view in memory at once, and
 * flush, after which storage and view agree. Results are mostly checked from outside the store, by
 * decoding the stored list again, parsing the file as JSON or comparing its raw bytes. Other
 * writers are played by a direct PreferenceStore update, a second store and child processes. The
 * later tests put broken or half-appended bytes into the list file by hand and check what is read,
 * kept or moved aside. Expected sizes and counters are absolute, so they hold only when a test
 * starts from an empty stored history.
 */
#include "history/CompressionHistoryStore.h"
#include "history/HistoryFile.h"
#include "history/ResultsStep.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "storage/StoreNotices.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Everything but the id and the path made from it is fixed, so two calls with the same id give
// equal records. The append test relies on this when it compares a decoded record with a newly
// made one.
CompressionHistory record(const QString& id) {
    return {id, u"/tmp/"_s + id + u".png"_s, u"2 kB"_s, u"1 kB"_s, u"1 kB"_s, u"1 second"_s, 0.5};
}

// One change carries both a record and its counts, so n of them must add n to imageCompressed and
// n * 1000 to sizeReduced.
HistoryChange imageRecorded(const QString& id) {
    HistoryChange change;
    change.increments.imageCompressed = 1;
    change.increments.sizeReduced = 1000;
    change.appended = {record(id)};
    return change;
}

// Decodes the preference on each call instead of asking a store, so a change still waiting in
// memory does not show up here.
QList<CompressionHistory> storedRecords() {
    return CompressionHistory::decodeList(prefs::compressionHistories.read());
}

// A set drops duplicates: when it is as large as the list it came from, no id was stored twice.
QSet<QString> idsOf(const QList<CompressionHistory>& records) {
    QSet<QString> ids;
    for (const CompressionHistory& r : records)
        ids.insert(r.id);
    return ids;
}

class CompressionHistoryStoreTest : public ::testing::Test {
protected:
    // Events come before the flush, so that work they hand to the shared store is still covered by
    // it. The shared store outlives a single test, and changes left pending would run into the
    // next one.
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        CompressionHistoryStore::shared().flush();
    }
};

} // namespace

TEST_F(CompressionHistoryStoreTest, TheViewChangesAtOnceAndTheStoreCatchesUp) {
    CompressionHistoryStore store;
    // The first flush also completes loading, so the signals counted below come from apply alone.
    store.flush();
    ASSERT_TRUE(store.isLoaded());
    int recordsSignals = 0;
    QObject::connect(&store, &CompressionHistoryStore::recordsChanged, &store,
                     [&] { ++recordsSignals; });

    // No flush inside the loop: view, counters and signals must all reach 40 without waiting for
    // storage, with one signal for each change.
    for (int i = 0; i < 40; ++i)
        store.apply(imageRecorded(u"r%1"_s.arg(i)));
    EXPECT_EQ(store.records().size(), 40); // before anything is written
    EXPECT_EQ(store.counters().imageCompressed, 40);
    EXPECT_EQ(recordsSignals, 40);

    store.flush();
    EXPECT_EQ(storedRecords(), store.records());
    EXPECT_EQ(HistoryCounters::read(), store.counters());
    EXPECT_EQ(store.records().first().id, u"r0"_s); // oldest first

    // A second store has no view from earlier calls, so what it reports was read from storage: 40
    // changes of 1000 each make 40'000.
    CompressionHistoryStore fresh;
    fresh.flush();
    EXPECT_EQ(fresh.records(), store.records());
    EXPECT_EQ(fresh.counters().sizeReduced, 40'000);
}

TEST_F(CompressionHistoryStoreTest, AStoreThatGoesAwayWritesWhatIsPendingFirst) {
    {
        // Nothing flushes here. The store is destroyed at the end of the block, and that alone has
        // to bring all five changes into storage.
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
    // Stores mine-1 before the foreign change, which fixes the order expected below: mine-1,
    // theirs, mine-2.
    store.flush();

    // Another process appends a record and counts a conversion meanwhile.
    PreferenceStore::update([] {
        // The list is read inside the update, so the foreign record is added to what is stored at
        // that moment.
        QList<CompressionHistory> records = storedRecords();
        records.append(record(u"theirs"_s));
        prefs::compressionHistories.write(CompressionHistory::encodeList(records));
        prefs::gifConverted.write(prefs::gifConverted.read() + 1);
    });

    store.apply(imageRecorded(u"mine-2"_s));
    EXPECT_EQ(store.records().size(), 2); // not read yet
    // This flush has to merge: mine-2 goes after the foreign record, and the view takes over both
    // that record and the conversion this store never applied.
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
    // Quotes, backslashes, tabs and newlines must be escaped in JSON, and the emoji takes two
    // UTF-16 units, so each name tests a different way to lose characters.
    const QString names[] = {
        u"/home/ü/Fotos/Größe \"1\", [a]; b=c #d.png"_s,
        u"/tmp/back\\slash\ttab\nnewline @at.mp4"_s,
        u"/tmp/日本語 🎬.gif"_s,
        u"@ leading at.png"_s,
    };
    for (const QString& name : names) {
        // The name serves as the id too, so the comparison of whole records at the end checks it
        // in a second field.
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
    // Both overrides are in force while the change is applied and written. If the store built on
    // them, the list would hold only the added record and the counter would be 101 instead of 2.
    PreferenceStore::setOverride(u"compressionHistories"_s, u"[]"_s);
    PreferenceStore::setOverride(u"imageCompressed"_s, 100);
    store.apply(imageRecorded(u"added"_s));
    store.flush();
    // Must come before reading back, since the checks use the same preferences that were
    // overridden.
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
        // Pauses in rounds 0, 7, 14, 21 and 28, so the two stores do not run through the loop at
        // one even pace.
        if (i % 7 == 0)
            QThread::usleep(300);
    }
    a.flush();
    b.flush();
    const QList<CompressionHistory> stored = storedRecords();
    EXPECT_EQ(stored.size(), 60);
    // The size alone would miss a lost record made up for by a doubled one; 60 distinct ids rule
    // that out.
    EXPECT_EQ(idsOf(stored).size(), 60);
    EXPECT_EQ(HistoryCounters::read().imageCompressed, 60);
    // Changes from b may have been stored after a last read the list, so a has to read again
    // before its view can match.
    a.reload();
    a.flush();
    EXPECT_EQ(a.records(), stored);
}

TEST_F(CompressionHistoryStoreTest, TwoProcessesRecordingAtOnceLoseNoRecordAndNoCount) {
    // ResultsStep::apply is given no store. The flush after the loop is made on the shared one,
    // which has to hold what was recorded that way.
    CompressionHistoryStore& store = CompressionHistoryStore::shared();
    // The shared store may still show what an earlier test left in its view.
    store.reload();
    store.flush();

    constexpr int perProcess = 40;
    const QString recorder = TestEnvironment::buildDir() + u"/ovalith-history-recorder"_s;
    QProcess images;
    QProcess conversions;
    // The arguments are an id prefix, a count and a kind. The image run stores other-0 to
    // other-39; the gif run adds to the counters but no records, hence 2 * perProcess records in
    // the end.
    images.start(recorder, {u"other"_s, QString::number(perProcess), u"image"_s});
    conversions.start(recorder, {u"gifs"_s, QString::number(perProcess), u"gif"_s});
    // Both children must be running before the loop starts, or the three writers might not
    // overlap.
    ASSERT_TRUE(images.waitForStarted());
    ASSERT_TRUE(conversions.waitForStarted());

    // This process records at the same time, through the runner's own path.
    for (int i = 0; i < perProcess; ++i) {
        ResultsStep::Outcome outcome;
        outcome.kind = OutputKind::image;
        outcome.reduced = 1000;
        outcome.record = record(u"self-%1"_s.arg(i));
        ResultsStep::apply(outcome);
        // Spreads the 40 records over at least 20 ms, which gives the other processes time to
        // write in between.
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
    // All three writers report 1000 for each of their 40 outputs, conversions included: 3 * 40 *
    // 1000 = 120'000.
    EXPECT_EQ(counters.sizeReduced, 3 * perProcess * 1000);

    store.reload();
    store.flush();
    EXPECT_EQ(store.records(), stored);
    EXPECT_EQ(store.counters(), counters);
}

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns bare file names, so callers must join them with the directory before opening one.
QStringList backupsOf(const QString& path) {
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + u".broken-*"_s}, QDir::Files);
}

} // namespace

TEST_F(CompressionHistoryStoreTest, AppendsLeaveTheStoredFileAJsonListWithoutRewritingIt) {
    CompressionHistoryStore store;
    store.apply(imageRecorded(u"first"_s)); // the file is made whole
    store.flush();
    const QString path = HistoryFile::path();
    const HistoryFile::Stamp made = HistoryFile::stamp();
    for (int i = 0; i < 5; ++i) {
        // Flushing in each round makes five separate appends instead of one holding five records.
        store.apply(imageRecorded(u"r%1"_s.arg(i)));
        store.flush();
    }
    // Writing in place keeps the inode, while a new file renamed over the old one would bring its
    // own.
    EXPECT_EQ(HistoryFile::stamp().inode, made.inode); // appended to, not replaced
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(fileContents(path), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << fileContents(path).toStdString();
    ASSERT_EQ(document.array().size(), 6);
    EXPECT_EQ(storedRecords(), store.records());
    EXPECT_FALSE(QFile::exists(path + u".append"_s));
}

// What a reader that knew the list reads of an append must be what the whole file holds.
TEST_F(CompressionHistoryStoreTest, TheTailOfAnAppendReadsOnlyWhenTheWholeListDoes) {
    const QByteArray known = CompressionHistory::encodeList({record(u"old"_s)}).toUtf8();
    const QByteArray added = CompressionHistory::encode(record(u"new"_s)).toUtf8();
    const struct {
        const char* what;
        QByteArray before;
        QByteArray tail;
        bool read;
    } cases[] = {
        {"after records", known, "," + added + "]", true},
        {"after an empty list", "[]", added + "]", true},
        {"no record after the comma", known, ",]", false},
        {"no comma after records", known, " " + added + "]", false},
        {"a comma after an empty list", "[]", "," + added + "]", false},
    };
    // The test writes the file itself before any store has run, so the directory may not exist
    // yet.
    QDir().mkpath(QFileInfo(HistoryFile::path()).absolutePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(HistoryFile::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.before);
        file.close();
        // Taken while only the old bytes are there: it stands for what a reader knew before the
        // append.
        const HistoryFile::Stamp before = HistoryFile::stamp();
        // As an append leaves it: the tail after the old end, the old bracket made a space.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The tail is written first and the old bracket blanked last. "[]" becomes "[]{new}]" and
        // then "[ {new}]"; until that last step the old bracket still closes the old list.
        file.seek(c.before.size());
        file.write(c.tail);
        file.seek(c.before.size() - 1);
        file.write(" ");
        file.close();
        QList<CompressionHistory> tail;
        EXPECT_EQ(HistoryFile::readAppendedSince(before, tail), c.read);
        // In the refused cases the whole file would be invalid JSON as well, for example "[
        // ,{new}]", and the output list must stay empty.
        EXPECT_EQ(tail, c.read ? QList<CompressionHistory>{record(u"new"_s)}
                               : QList<CompressionHistory>());
    }
}

TEST_F(CompressionHistoryStoreTest, AListThatDoesNotDecodeIsMovedAsideOnceAndANewListStarts) {
    // Notices are shared by the whole process; emptying them here lets the count at the end cover
    // this test alone.
    StoreNotices::shared().takeAll();
    QJsonObject lacking = record(u"old-2"_s).toJson();
    // The text stays valid JSON and only one field of the second record is gone. That is enough
    // for the whole list to read as empty, although the first record is sound.
    lacking.remove(u"timeTaken"_s);
    const QByteArray broken = "[" + QJsonDocument(record(u"old-1"_s).toJson()).toJson() + "," +
                              QJsonDocument(lacking).toJson() + "]";
    QDir().mkpath(QFileInfo(HistoryFile::path()).absolutePath());
    {
        QFile file(HistoryFile::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }

    CompressionHistoryStore store;
    store.flush();
    EXPECT_TRUE(store.records().isEmpty()); // reads as empty
    store.apply(imageRecorded(u"new"_s));
    store.flush();
    // A second stored change shows that moving aside happens once: by now the file is a good list,
    // so there must still be a single backup.
    store.apply(imageRecorded(u"newer"_s));
    store.flush();

    const QStringList backups = backupsOf(HistoryFile::path());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(fileContents(QFileInfo(HistoryFile::path()).dir().filePath(backups.first())), broken);
    const QList<CompressionHistory> stored = storedRecords();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.first().id, u"new"_s);
    // Delivers posted events first, so that a notice travelling as one has arrived before the
    // notices are taken.
    QCoreApplication::sendPostedEvents();
    const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().kind, StoreNotices::Kind::movedAside);
    EXPECT_TRUE(notices.first().message.contains(backups.first()));
}

TEST_F(CompressionHistoryStoreTest, AFailedWriteKeepsTheStoredHistoryAndIsReported) {
    StoreNotices::shared().takeAll();
    {
        CompressionHistoryStore seeding;
        for (int i = 0; i < 40; ++i)
            seeding.apply(imageRecorded(u"kept-%1"_s.arg(i)));
    }
    const QByteArray listBefore = fileContents(HistoryFile::path());
    const QByteArray settingsBefore = fileContents(PreferenceStore::filePath());
    // The stored list must already be longer than the limit set below, so that there is no room
    // for even one more record.
    ASSERT_GT(listBefore.size(), 4096);

    CompressionHistoryStore store;
    store.flush();
    {
        // The limit lasts as long as this object, so the flush has to stay inside the block for
        // the write to fail.
        const FileSizeLimit full(4096);
        store.apply(imageRecorded(u"lost"_s));
        EXPECT_EQ(store.records().size(), 41); // shown at once
        store.flush();
    }
    EXPECT_EQ(fileContents(HistoryFile::path()), listBefore);
    EXPECT_EQ(fileContents(PreferenceStore::filePath()), settingsBefore); // counters too
    // The view goes back from 41 to 40: a record that could not be stored does not stay on show.
    EXPECT_EQ(store.records().size(), 40); // the view shows what is stored
    EXPECT_EQ(store.counters().imageCompressed, 40);
    const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().kind, StoreNotices::Kind::writeFailed);
    EXPECT_TRUE(notices.first().message.contains(u"compression history"_s));

    store.apply(imageRecorded(u"later"_s)); // room again
    store.flush();
    // 40 kept records and the later one make 41, so the lost record was dropped and not tried
    // again.
    EXPECT_EQ(storedRecords().size(), 41);
    EXPECT_EQ(storedRecords().last().id, u"later"_s);
}

TEST_F(CompressionHistoryStoreTest, AnAppendCutShortIsNeverPartOfTheList) {
    {
        CompressionHistoryStore seeding;
        seeding.apply(imageRecorded(u"a"_s));
        seeding.apply(imageRecorded(u"b"_s));
    }
    const QString path = HistoryFile::path();
    const QByteArray whole = fileContents(path);
    // Begins with a comma because it follows existing records. Without a closing bracket it is an
    // append that never got to its end.
    const QByteArray cut = "," + CompressionHistory::encode(record(u"cut"_s)).toUtf8();
    const struct {
        const char* what;
        QByteArray tail;
        bool marker; // the append had begun: a crash before it finished
    } cases[] = {
        {"cut in a record", cut.left(30), false},
        {"written but not yet closed", cut + "]", true},
        {"cut in a record, marked", cut.left(30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Each case starts again from the two seeded records, which removes the "next" record
            // stored by the case before. The old bracket is left in place, since an append blanks
            // it last.
            file.write(whole + c.tail);
        }
        if (c.marker) {
            QFile marker(path + u".append"_s);
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            // The marker holds the file's size before the append and the position of its closing
            // bracket; for a list of just "[]" that would be "2 1".
            marker.write(QByteArray::number(whole.size()) + ' ' +
                         QByteArray::number(whole.lastIndexOf(']')) + '\n');
        }
        {
            CompressionHistoryStore reader;
            reader.flush();
            ASSERT_EQ(reader.records().size(), 2);
            // Recording after the cut must drop the leftover bytes: two whole records and this one
            // make three, with nothing of the cut record among them.
            reader.apply(imageRecorded(u"next"_s));
            reader.flush();
        }
        const QList<CompressionHistory> stored = storedRecords();
        ASSERT_EQ(stored.size(), 3);
        EXPECT_EQ(stored.last().id, u"next"_s);
        // A cut append is recovered from in place and not treated as a broken list.
        EXPECT_TRUE(backupsOf(path).isEmpty());
    }
}

TEST_F(CompressionHistoryStoreTest, ARecordingProcessNeverReadsTheList) {
    {
        CompressionHistoryStore seeding;
        seeding.apply(imageRecorded(u"a"_s));
    }
    // Made unreadable behind the store's back: only a reader of the list would notice.
    const QByteArray before = fileContents(HistoryFile::path());
    QByteArray unreadable = before;
    // Both keys have the same length, so the file keeps its size and the closing bracket its
    // position; only decoding a record can tell the difference.
    unreadable.replace("\"timeTaken\"", "\"timeTakeX\"");
    {
        QFile file(HistoryFile::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(unreadable);
    }
    {
        CompressionHistoryStore recorder; // like the command line: records, never shows
        recorder.apply(imageRecorded(u"b"_s));
        // Waits for the write without flush, which would also load the list. The check below
        // leaves out the last old byte, because the append turns that bracket into a space.
        recorder.waitUntilStored();
    }
    // The unreadable records were not touched; the new one was added after them.
    EXPECT_TRUE(fileContents(HistoryFile::path()).startsWith(unreadable.chopped(1)));
    // A store that had read the list would have failed to decode it and moved it aside, leaving a
    // backup here.
    EXPECT_TRUE(backupsOf(HistoryFile::path()).isEmpty());
}
