/*
 * Checks that the history counters stay within the range of a signed 64-bit integer, from plain
 * sums through stored text to the printed output. Sums stop at the limit, and stored text that is
 * not a valid count reads as zero. The last test follows one change through
 * CompressionHistoryStore into the preferences and on to the history command.
 */
#include "history/HistoryCounters.h"
#include "cli/HistoryCommand.h"
#include "history/CompressionHistoryStore.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qint64 maximum = std::numeric_limits<qint64>::max();
}

TEST(HistoryCounters, SumsStopAtTheLimitsInsteadOfWrapping) {
    // Signed overflow is undefined behaviour in C++, so the limit has to be detected before
    // adding. The row with 1 lands exactly on the maximum, and the row with 5 would pass it by 4.
    const struct {
        qint64 a, b, sum;
    } cases[] = {
        {maximum - 1, 1, maximum},
        {maximum - 1, 5, maximum},
        {maximum, maximum, maximum},
        {std::numeric_limits<qint64>::min(), -1, std::numeric_limits<qint64>::min()},
        {40, 2, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryCounters::saturatingSum(c.a, c.b), c.sum) << c.a << " + " << c.b;

    HistoryCounters counters{maximum - 2, maximum, 0, maximum, maximum - 10};
    EXPECT_EQ(counters.totalCompressed(), maximum);
    // Fields saturate independently: the first would pass the limit by 3 and stops there, while
    // the third simply goes from 0 to 1.
    counters += HistoryCounters{5, 1, 1, 1, 1'000'000};
    EXPECT_EQ(counters, (HistoryCounters{maximum, maximum, 1, maximum, maximum}));
}

TEST(HistoryCounters, StoredValuesThatAreNotCountsReadAsZero) {
    const struct {
        const char* stored;
        qint64 read;
    } cases[] = {
        {"9223372036854775807", maximum},
        {"9223372036854775808", 0}, // beyond 64 bits
        {"99999999999999999999999", 0},
        {"-5", 0},
        {"-9223372036854775808", 0},
        {"12 apples", 0},
        {"", 0},
        {"17", 17},
    };
    for (const auto& c : cases) {
        // Writes raw text under the key, since a typed preference could not produce values such as
        // \"12 apples\". That one reads as 0, not as its leading 12.
        PreferenceStore::setValue(u"sizeReduced"_s, QString::fromLatin1(c.stored));
        EXPECT_EQ(HistoryCounters::read().sizeReduced, c.read) << c.stored;
    }
}

TEST(HistoryCounters, CountersNearTheLimitKeepCountingAndPrinting) {
    // gifConverted is left unset, so it starts from zero and shows an ordinary increase to 3
    // beside the counters that saturate.
    for (const char* key : {"videoCompressed", "imageCompressed", "gifCompressed", "sizeReduced"})
        PreferenceStore::setValue(QString::fromLatin1(key), QString::number(maximum - 1));
    {
        CompressionHistoryStore store;
        HistoryChange change;
        change.increments = {3, 3, 3, 3, 3};
        store.apply(change);
        // Waits for the change to be stored; the code after this block reads the preferences
        // again, not this object.
        store.flush();
        EXPECT_EQ(store.counters().totalCompressed(), maximum);
    }
    const HistoryCounters stored = HistoryCounters::read();
    EXPECT_EQ(stored.videoCompressed, maximum);
    EXPECT_EQ(stored.sizeReduced, maximum);
    EXPECT_EQ(stored.gifConverted, 3);

    for (const QByteArrayList& arguments : {QByteArrayList{}, QByteArrayList{"--json"}}) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        EXPECT_EQ(HistoryCommand::run(CliContext{arguments, outStream, errStream, false}), 0);
        outStream.flush();
        EXPECT_TRUE(out.contains(u"9223372036854775807"_s)) << out.toStdString();
    }
}
