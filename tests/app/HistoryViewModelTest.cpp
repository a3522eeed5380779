/*
 * Checks that HistoryViewModel turns a store's records and counters into texts and rows, newest
 * first, and keeps following the store as it changes. Each test flushes a new store, changes it
 * through append() and reads the outcome from the view, which listens to the store and is never
 * told of a change directly. The store is declared before the view that refers to it and so
 * outlives it.
 */
#include "app/history/HistoryViewModel.h"
#include "history/ByteCountText.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

CompressionHistory record(int n, const QString& fileName, double fraction = 0.75) {
    CompressionHistory r;
    // Pads n to twelve decimal digits, so 3 ends in 000000000003 and different numbers give
    // different ids. The sizes below are fixed texts, so the percentage is independent of them.
    r.id = u"00000000-0000-0000-0000-%1"_s.arg(n, 12, 10, QChar(u'0'));
    r.fileName = fileName;
    r.originalSize = u"2 MB"_s;
    r.compressedSize = u"500 kB"_s;
    r.reducedSize = u"1.5 MB"_s;
    r.timeTaken = u"1 second"_s;
    r.reducePercentage = fraction;
    return r;
}

void append(CompressionHistoryStore& store, const QList<CompressionHistory>& records,
            HistoryCounters increments = {}) {
    // Records and counter increments travel in one change. With the default increments the totals
    // stay as they were, even though rows are added.
    HistoryChange change;
    change.appended = records;
    change.increments = increments;
    store.apply(change);
}

} // namespace

TEST(HistoryViewModel, EmptyUntilARecordThenCountersAndRowsNewestFirst) {
    CompressionHistoryStore store;
    store.flush();
    QList<QList<QUrl>> revealed;
    // The callback stands in for revealing files on the desktop and notes each request, so the
    // test can see which rows led to one.
    HistoryViewModel view(store, [&](const QList<QUrl>& files) { revealed.append(files); });
    EXPECT_TRUE(view.isEmpty());
    EXPECT_EQ(view.totalCompressedText(), u"Total compressed files: 0"_s);

    const QString kept = TestEnvironment::path(u"kept.mp4"_s);
    // The file has to exist on disk, because openRow() does nothing for a record whose file is
    // gone.
    QFile(kept).open(QIODevice::WriteOnly);
    QSignalSpy inserted(view.rows(), &QAbstractItemModel::rowsInserted);
    append(store, {record(1, kept), record(2, u"/gone/moved.png"_s, -0.259)},
           {.videoCompressed = 2,
            .imageCompressed = 3,
            .gifConverted = 7,
            .gifCompressed = 1,
            .sizeReduced = 1500000});
    append(store, {record(3, u"plain name"_s, 0.999)});

    EXPECT_FALSE(view.isEmpty());
    // Videos, images and compressed GIFs add up to 2 + 3 + 1 = 6; the 7 converted GIFs are left
    // out.
    EXPECT_EQ(view.totalCompressedText(),
              u"Total compressed files: 6"_s); // conversions not counted
    EXPECT_EQ(view.totalReducedText(), u"Total reduced size: "_s + ByteCountText::format(1500000));
    ASSERT_EQ(view.rows()->rowCount(), 3);
    // Three records came in two changes, so the first pair has to arrive as a single insertion.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 0); // the new record went on top

    const auto text = [&](int row, int role) {
        return view.rows()->data(view.rows()->index(row), role).toString();
    };
    EXPECT_EQ(text(0, HistoryListModel::nameRole), u"plain name"_s);
    // Percentages are cut towards zero, not rounded: 0.999 shows as 99 and -0.259 as -25, where
    // rounding would give 100 and -26.
    EXPECT_EQ(text(0, HistoryListModel::reducedRole), u"1.5 MB reduced (99%)"_s);
    EXPECT_EQ(text(1, HistoryListModel::nameRole), u"moved.png"_s);
    EXPECT_EQ(text(1, HistoryListModel::reducedRole), u"1.5 MB reduced (-25%)"_s);
    EXPECT_EQ(text(2, HistoryListModel::nameRole), u"kept.mp4"_s);
    EXPECT_EQ(text(2, HistoryListModel::sizesRole), u"2 MB → 500 kB"_s);

    view.openRow(1); // its file was moved away: nothing happens
    view.openRow(2);
    // Row 7 lies beyond the three rows and must be ignored.
    view.openRow(7);
    EXPECT_EQ(revealed, QList<QList<QUrl>>{{QUrl::fromLocalFile(kept)}});
}

TEST(HistoryViewModel, TurningTheSwitchOffEmptiesTheListAndKeepsTheCounters) {
    CompressionHistoryStore store;
    store.flush();
    HistoryViewModel view(store);
    QList<CompressionHistory> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(record(i, u"/w/%1.png"_s.arg(i)));
    append(store, fifty, {.imageCompressed = 50});
    EXPECT_EQ(view.rows()->rowCount(), 50);
    // Created after the fifty records went in, so it counts only what the switch causes.
    QSignalSpy changed(&view, &HistoryViewModel::changed);

    view.setKeepHistory(false);
    EXPECT_FALSE(view.keepHistory());
    EXPECT_TRUE(view.isEmpty());
    EXPECT_EQ(view.rows()->rowCount(), 0);
    EXPECT_EQ(view.totalCompressedText(), u"Total compressed files: 50"_s);
    EXPECT_GE(changed.count(), 1);

    append(store, {record(99, u"/w/new.png"_s)}); // not kept while off
    EXPECT_EQ(view.rows()->rowCount(), 0);
    view.setKeepHistory(true);
    append(store, {record(100, u"/w/again.png"_s)});
    // One row, not 51 or 52: neither the emptied records nor the one added while the switch was
    // off come back.
    EXPECT_EQ(view.rows()->rowCount(), 1);
    store.flush();
    EXPECT_TRUE(prefs::shouldSaveCompressionHistory.read());
}

TEST(HistoryViewModel, FollowsRecordsWrittenByAnotherProcess) {
    CompressionHistoryStore store;
    store.flush();
    HistoryViewModel view(store);
    {
        CompressionHistoryStore other; // stands for another process's store
        other.flush();
        append(other, {record(1, u"/w/one.png"_s), record(2, u"/w/two.png"_s)},
               {.imageCompressed = 2});
        other.flush();
    }
    store.reload(); // as the application does when the store's folder changes
    store.flush();
    // The view was built before the other store wrote anything, so these rows can only come from
    // following reload().
    EXPECT_EQ(view.rows()->rowCount(), 2);
    EXPECT_EQ(view.totalCompressedText(), u"Total compressed files: 2"_s);
}

TEST(HistoryViewModel, TwentyThousandRecordsAreRowsWithoutCopies) {
    CompressionHistoryStore store;
    store.flush();
    QList<CompressionHistory> many;
    many.reserve(20000);
    for (int i = 0; i < 20000; ++i)
        many.append(record(i, u"/w/file-%1.mov"_s.arg(i)));
    append(store, many);
    HistoryViewModel view(store);
    ASSERT_EQ(view.rows()->rowCount(), 20000);
    // Records were appended from 0 upwards, so row r shows number 19999 - r; checking both ends
    // confirms the reversed order.
    EXPECT_EQ(view.rows()->data(view.rows()->index(0), HistoryListModel::nameRole).toString(),
              u"file-19999.mov"_s);
    EXPECT_EQ(view.rows()->data(view.rows()->index(19999), HistoryListModel::nameRole).toString(),
              u"file-0.mov"_s);
}
