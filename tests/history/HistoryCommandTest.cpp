#include "cli/HistoryCommand.h"
#include "history/CompressionHistory.h"
#include "model/Preferences.h"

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
    out.flush();
    err.flush();
    return result;
}

class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        prefs::compressionHistories.write(CompressionHistory::encodeList({
            {u"1"_s, u"/home/u/old clip.mp4"_s, u"2 MB"_s, u"500 kB"_s, u"1.5 MB"_s, u"3 seconds"_s,
             0.75},
            {u"2"_s, u"/home/u/new.png"_s, u"1 kB"_s, u"1.5 kB"_s, u"-500 bytes"_s, u"1 second"_s,
             -0.5},
        }));
        prefs::videoCompressed.write(4);
        prefs::imageCompressed.write(2);
        prefs::gifCompressed.write(1);
        prefs::gifConverted.write(5); // not part of the total
        prefs::sizeReduced.write(1'500'000);
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    QLocale m_locale;
};

} // namespace

TEST_F(HistoryCommandTest, PrintsTheCountersAndTheRowsNewestFirst) {
    const Output result = runHistory({});
    EXPECT_EQ(result.status, 0);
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
    EXPECT_TRUE(object.value(u"shouldSaveCompressionHistory"_s).toBool());
    const QJsonArray records = object.value(u"records"_s).toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).toObject().value(u"id"_s).toString(), u"2"_s);
    EXPECT_EQ(CompressionHistory::fromJson(records.at(1).toObject())->fileName,
              u"/home/u/old clip.mp4"_s);
}

TEST_F(HistoryCommandTest, AnEmptyOrUnreadableListShowsTheEmptyStateAndBadArgumentsAreUsageErrors) {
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
