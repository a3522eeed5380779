/*
 * Checks the JSON text form of compression records and the values a history row derives from them.
 * sample() supplies a valid record, and withRecord() pairs one with a second, hand-written record,
 * so a rejection also shows that a good neighbour does not survive a bad one. Records pass through
 * encodeList() and decodeList() as strings, without a file or a preference being involved.
 */
#include "history/CompressionHistory.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

CompressionHistory sample(const QString& id, double percentage = 0.75) {
    return {id,          u"/home/u/Movies/clip 1.mp4"_s,
            u"2 MB"_s,   u"500 kB"_s,
            u"1.5 MB"_s, u"3 seconds"_s,
            percentage};
}

// The argument is raw JSON, inserted unescaped in second place. It must be one complete JSON
// value, or the text fails to parse before the record itself is examined.
QString withRecord(const QString& recordJson) {
    return u"["_s + CompressionHistory::encode(sample(u"a"_s)) + u","_s + recordJson + u"]"_s;
}

} // namespace

TEST(CompressionHistory, ListRoundTripsThroughItsJsonTextInOrder) {
    const QList<CompressionHistory> records{sample(u"a"_s), sample(u"b"_s, -0.25),
                                            sample(u"c"_s, 1)};
    const QString text = CompressionHistory::encodeList(records);
    EXPECT_EQ(CompressionHistory::decodeList(text), records);

    const QJsonObject first = QJsonDocument::fromJson(text.toUtf8()).array().at(0).toObject();
    // QJsonObject keeps its keys sorted, so the expected names are alphabetical and do not depend
    // on the order in which the encoder inserts them.
    EXPECT_EQ(first.keys(),
              (QStringList{u"compressedSize"_s, u"fileName"_s, u"id"_s, u"originalSize"_s,
                           u"reducePercentage"_s, u"reducedSize"_s, u"timeTaken"_s}));
    EXPECT_EQ(first.value(u"reducePercentage"_s).toDouble(), 0.75);
    EXPECT_EQ(CompressionHistory::encodeList({}), u"[]"_s);
}

TEST(CompressionHistory, AListWithAnyMalformedRecordReadsAsEmpty) {
    // The hand-written objects paired with a good record each break one rule: percentage absent,
    // percentage given as text, or id given as a number. Their empty originalSize is not the
    // reason for the rejection, since the next test accepts the same value.
    const QString cases[] = {
        u""_s,
        u"not json"_s,
        u"{\"id\":\"a\"}"_s, // an object, not a list
        u"[1]"_s,
        withRecord(
            u"{\"id\":\"b\",\"fileName\":\"f\",\"originalSize\":\"\",\"compressedSize\":\"1 kB\","
            "\"reducedSize\":\"1 kB\",\"timeTaken\":\"1 second\"}"_s), // no percentage
        withRecord(
            u"{\"id\":\"b\",\"fileName\":\"f\",\"originalSize\":\"\",\"compressedSize\":\"1 kB\","
            "\"reducedSize\":\"1 kB\",\"timeTaken\":\"1 second\",\"reducePercentage\":\"0.5\"}"_s),
        withRecord(
            u"{\"id\":7,\"fileName\":\"f\",\"originalSize\":\"\",\"compressedSize\":\"1 kB\","
            "\"reducedSize\":\"1 kB\",\"timeTaken\":\"1 second\",\"reducePercentage\":0.5}"_s),
        withRecord(u"null"_s),
    };
    for (const QString& text : cases)
        EXPECT_TRUE(CompressionHistory::decodeList(text).isEmpty()) << text.toStdString();
}

TEST(CompressionHistory, ExtraKeysAndWholeNumberPercentagesAreAccepted) {
    const auto records = CompressionHistory::decodeList(withRecord(
        u"{\"id\":\"b\",\"fileName\":\"f\",\"originalSize\":\"\",\"compressedSize\":\"1 kB\","
        "\"reducedSize\":\"1 kB\",\"timeTaken\":\"1 second\",\"reducePercentage\":1,\"extra\":true}"_s));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(1).reducePercentage, 1.0);
}

TEST(CompressionHistory, NonFinitePercentagesAreStoredAsZeroSoTheListStaysReadable) {
    // JSON has no number for infinity or NaN, and Qt writes null in their place. A percentage that
    // is not a number empties the whole list on reading, so one such record would hide the others
    // if it were not stored as 0.
    const QString text =
        CompressionHistory::encodeList({sample(u"a"_s, std::numeric_limits<double>::infinity()),
                                        sample(u"b"_s, std::numeric_limits<double>::quiet_NaN())});
    const auto records = CompressionHistory::decodeList(text);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).reducePercentage, 0.0);
    EXPECT_EQ(records.at(1).reducePercentage, 0.0);
}

TEST(CompressionHistory, RowsShowTheLastPathComponentAndAWholePercentTruncatedTowardZero) {
    EXPECT_EQ(sample(u"a"_s).displayName(), u"clip 1.mp4"_s);
    CompressionHistory noFolder = sample(u"a"_s);
    noFolder.fileName = u"plain.png"_s;
    EXPECT_EQ(noFolder.displayName(), u"plain.png"_s);

    // 0.999 tells truncation from rounding, which would give 100, and -0.257 tells it from
    // flooring, which would give -26. A fraction of -3.5 means the output is 4.5 times the input,
    // so the result must not be clamped at -100.
    const struct {
        double fraction;
        int percent;
    } cases[] = {{0.75, 75}, {0.999, 99}, {-0.257, -25}, {-3.5, -350}, {0, 0}};
    for (const auto& c : cases) {
        CompressionHistory record = sample(u"a"_s, c.fraction);
        EXPECT_EQ(record.percent(), c.percent) << c.fraction;
    }
}
