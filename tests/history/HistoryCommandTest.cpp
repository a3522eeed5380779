/*
 * Runs the history command in process and compares its status and both output streams with exact
 * expectations. The fixture stores two records and the counters before each test; a test that
 * needs another list replaces it, either through the preference or by writing the bytes to
 * HistoryFile::path(). Lists are stored oldest first and printed newest first, so expected rows
 * run from the back of the stored list. Notices about a damaged list collect in the shared
 * StoreNotices queue, which outlives a single run and has to be emptied before a test counts its
 * entries.
 */
#include "cli/HistoryCommand.h"
#include "cli/StoreReport.h"
#include "history/CompressionHistory.h"
#include "history/HistoryCounters.h"
#include "history/HistoryFile.h"
#include "settings/Preferences.h"
#include "storage/StoreNotices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Output {
    int status = 0;
    QString out;
    QString err;
};

Output runHistory(const QByteArrayList& arguments) {
    Output result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.status = HistoryCommand::run(CliContext{arguments, out, err, false});
    // Both streams write into the strings of result, so their buffers have to be emptied before
    // the strings are compared; otherwise the end of the output could be missing.
    out.flush();
    err.flush();
    return result;
}

class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sizes such as "1.5 MB" take their decimal separator from the default locale, so the
        // expected texts hold only with a fixed one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Oldest first. The last value of a record is the share saved: 2 MB down to 500 kB saves
        // 1.5 of 2, so 0.75. It is negative when the result grew, as from 1 kB to 1.5 kB: -0.5.
        prefs::compressionHistories.write(CompressionHistory::encodeList({
            {u"1"_s, u"/home/u/old clip.mp4"_s, u"2 MB"_s, u"500 kB"_s, u"1.5 MB"_s, u"3 seconds"_s,
             0.75},
            {u"2"_s, u"/home/u/new.png"_s, u"1 kB"_s, u"1.5 kB"_s, u"-500 bytes"_s, u"1 second"_s,
             -0.5},
        }));
        // These three add up to the expected total of 7 (4 + 2 + 1); counting gifConverted as well
        // would give 12.
        prefs::videoCompressed.write(4);
        prefs::imageCompressed.write(2);
        prefs::gifCompressed.write(1);
        prefs::gifConverted.write(5); // not part of the total
        prefs::sizeReduced.write(1'500'000);
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    // A default-constructed QLocale holds the default of that moment. The member is built before
    // SetUp runs, so it still has the locale that TearDown must put back.
    QLocale m_locale;
};

} // namespace

TEST_F(HistoryCommandTest, PrintsTheCountersAndTheRowsNewestFirst) {
    const Output result = runHistory({});
    EXPECT_EQ(result.status, 0);
    // Record "2" was stored last and comes first. Names are printed without their folder, and the
    // stored share becomes a percentage, so -0.5 reads -50%.
    EXPECT_EQ(result.out, u"Total compressed files: 7\n"
                          "Total reduced size: 1.5 MB\n"
                          "Keep compression history: on\n"
                          "\n"
                          "Latest compression: Data is stored locally on your device.\n"
                          "new.png • -500 bytes reduced (-50%)  1 kB → 1.5 kB\n"
                          "old clip.mp4 • 1.5 MB reduced (75%)  2 MB → 500 kB\n"_s);
}

TEST_F(HistoryCommandTest, PrintsJsonForScripts) {
    const Output result = runHistory({"--json"});
    EXPECT_EQ(result.status, 0);
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(object.value(u"totalCompressed"_s).toInteger(), 7);
    EXPECT_EQ(object.value(u"gifConverted"_s).toInteger(), 5);
    EXPECT_EQ(object.value(u"sizeReduced"_s).toInteger(), 1'500'000);
    // The fixture does not set this preference; the test relies on it being on.
    EXPECT_TRUE(object.value(u"shouldSaveCompressionHistory"_s).toBool());
    const QJsonArray records = object.value(u"records"_s).toArray();
    // The lines below index both records, so a wrong count has to end the test here.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).toObject().value(u"id"_s).toString(), u"2"_s);
    // Decoding with CompressionHistory::fromJson checks that a printed record can be read back,
    // with the full path that the text output shortens.
    EXPECT_EQ(CompressionHistory::fromJson(records.at(1).toObject())->fileName,
              u"/home/u/old clip.mp4"_s);
}

TEST_F(HistoryCommandTest, AnEmptyOrUnreadableListShowsTheEmptyStateAndBadArgumentsAreUsageErrors) {
    // Only the list is damaged. The counters are preferences of their own, so the total of 7 must
    // still be printed above the empty state.
    prefs::compressionHistories.write(u"{broken"_s);
    const Output result = runHistory({});
    EXPECT_TRUE(result.out.endsWith(
        u"No files has been compressed\nYour compression history will appear here.\n"_s));
    EXPECT_TRUE(result.out.startsWith(u"Total compressed files: 7\n"_s));

    const Output bad = runHistory({"--jsn"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(u"--jsn"_s));
}

namespace {

// The command's output as it was when it decoded the whole list into one document; the
// streamed output must stay byte for byte the same.
QString referenceJson(const QList<CompressionHistory>& records) {
    // The counters are read at the time of the call, so they must still be the ones the compared
    // run saw.
    const HistoryCounters counters = HistoryCounters::read();
    QJsonArray newestFirst;
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        newestFirst.append(it->toJson());
    // QJsonObject sorts its keys, so the order written here does not reach the output. The
    // streamed text has to follow the sorted order, with "records" between "imageCompressed" and
    // "shouldSaveCompressionHistory".
    const QJsonObject object{
        {u"videoCompressed"_s, counters.videoCompressed},
        {u"imageCompressed"_s, counters.imageCompressed},
        {u"gifConverted"_s, counters.gifConverted},
        {u"gifCompressed"_s, counters.gifCompressed},
        {u"sizeReduced"_s, counters.sizeReduced},
        {u"totalCompressed"_s, counters.totalCompressed()},
        {u"shouldSaveCompressionHistory"_s, prefs::shouldSaveCompressionHistory.read()},
        {u"records"_s, newestFirst},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Every third name contains quotes, braces, brackets, a comma and a backslash, which would mislead
// a reader that looks for the end of a record without minding strings. The others hold a control
// character that JSON must escape, and -1/3 has no short decimal form, so number formatting is
// compared too.
QList<CompressionHistory> manyRecords(int count) {
    QList<CompressionHistory> records;
    for (int i = 0; i < count; ++i)
        records.append({u"id-%1"_s.arg(i),
                        i % 3 == 0 ? u"/home/ü/\"quoted\" {braces} [x], \\ %1.png"_s.arg(i)
                                   : u"/home/u/clip %1 \u0001.mp4"_s.arg(i),
                        u"2 MB"_s, u"500 kB"_s, u"1.5 MB"_s, u"3 seconds"_s,
                        i % 2 ? 0.75 : -1.0 / 3.0});
    return records;
}

} // namespace

// More records than one read of the file holds, stored both ways Ovalith writes them: whole,
// and grown by appends (with an append still unfinished at the end).
TEST_F(HistoryCommandTest, StreamsLongListsWithTheSameOutputAsBefore) {
    const QList<CompressionHistory> records = manyRecords(6000);
    QByteArray appended = CompressionHistory::encodeList(records.mid(0, 10)).toUtf8();
    for (qsizetype i = 10; i < records.size(); ++i) {
        // An append blanks the closing bracket and adds a comma, the record and a new bracket:
        // "[a]" becomes "[a ,b]". The last "]" is the one that closes the list, even though names
        // contain brackets as well.
        appended[appended.lastIndexOf(']')] = ' ';
        appended += "," + CompressionHistory::encode(records.at(i)).toUtf8() + "]";
    }
    const QByteArray stores[] = {
        CompressionHistory::encodeList(records).toUtf8(),
        appended + ",{\"id\":\"unfinished",
    };
    for (const QByteArray& stored : stores) {
        QFile file(HistoryFile::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
        // Closing writes out the buffered bytes, which the command could otherwise miss when it
        // opens the same file.
        file.close();
        const Output json = runHistory({"--json"});
        EXPECT_EQ(json.status, 0);
        EXPECT_TRUE(json.out == referenceJson(records)); // (too long to print on failure)
        const Output text = runHistory({});
        const QStringList lines = text.out.split(u'\n');
        // Five lines come before the rows, and split adds an empty string after the final newline.
        // Index 5 is therefore record 5999 and index 5 + 5999 is record 0.
        ASSERT_EQ(lines.size(), 5 + 6000 + 1);
        // The control character in the name is printed escaped, as ls shows it.
        EXPECT_EQ(lines.at(5), u"clip 5999 \\001.mp4 • 1.5 MB reduced (75%)  2 MB → 500 kB"_s);
        EXPECT_EQ(lines.at(5 + 5999),
                  u"\"quoted\" {braces} [x], \\ 0.png • 1.5 MB reduced (-33%)  2 MB → 500 kB"_s);
    }
    // An empty list prints as it always did.
    prefs::compressionHistories.write(u"[]"_s);
    EXPECT_EQ(runHistory({"--json"}).out, referenceJson({}));
}

TEST_F(HistoryCommandTest, AnUnreadableListIsMovedAsideAndToldOnce) {
    // Notices left by earlier tests in the same process would be counted below.
    StoreNotices::shared().takeAll();
    // This parses as JSON, but its record has just two of the fields; the whole list is then
    // expected to count as unreadable.
    const QByteArray broken = "[{\"id\":\"1\",\"fileName\":\"/a.png\"}]";
    {
        QFile file(HistoryFile::path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    // The first run moves the file away, so the second finds no list and must add neither a notice
    // nor a backup.
    for (int run = 0; run < 2; ++run) {
        const Output result = runHistory({});
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out.contains(u"No files has been compressed"_s));
    }
    const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().kind, StoreNotices::Kind::movedAside);
    const QFileInfo list(HistoryFile::path());
    const QStringList backups =
        list.dir().entryList({list.fileName() + u".broken-*"_s}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QFile backup(list.dir().filePath(backups.first()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), broken);
    EXPECT_FALSE(list.exists());

    // The command line says so on standard error, and a failed write fails the run.
    QString err;
    QTextStream errStream(&err);
    StoreNotices::shared().post(StoreNotices::Kind::movedAside, u"kept aside"_s);
    // finish prints the waiting notices and removes them: it is called twice here, yet "kept
    // aside" appears once in the final text. A list moved aside leaves status 0 alone, while a
    // failed write turns it into 1.
    EXPECT_EQ(StoreReport::finish(0, errStream), 0);
    StoreNotices::shared().post(StoreNotices::Kind::writeFailed, u"Could not save it"_s);
    EXPECT_EQ(StoreReport::finish(0, errStream), 1);
    errStream.flush();
    EXPECT_EQ(err, u"ovalith: kept aside\novalith: Could not save it\n"_s);
}
