/*
 * Pins down the wording, rounding and locale form of byte counts and durations with tables of
 * values and expected texts. Byte counts take two paths that must agree: formatted directly, and
 * stored first and then shown. The fixture sets US English for each test and afterwards restores
 * the earlier default, also when a test has switched the locale itself.
 */
#include "history/ByteCountText.h"
#include "history/DurationText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class HistoryTexts : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

TEST_F(HistoryTexts, ByteCountsUseDecimalUnitsChosenBySize) {
    // The unit is chosen after rounding: 999'499 stays at 999 kB, while 999'999 would round to
    // 1000 kB and becomes 1 MB. The smallest qint64 has no positive counterpart, so its sign
    // cannot be dropped by plain negation.
    const struct {
        qint64 bytes;
        QString text;
    } cases[] = {
        {0, u"0 bytes"_s},
        {1, u"1 byte"_s},
        {999, u"999 bytes"_s},
        {1000, u"1 kB"_s},
        {1499, u"1 kB"_s},
        {500'000, u"500 kB"_s},
        {999'499, u"999 kB"_s},
        {999'999, u"1 MB"_s}, // rounding reaches the next unit
        {1'500'000, u"1.5 MB"_s},
        {2'000'000, u"2 MB"_s},
        {1'234'567'890, u"1.23 GB"_s},
        {-1'500'000, u"-1.5 MB"_s},
        {-1, u"-1 byte"_s},
        {std::numeric_limits<qint64>::min(), u"-9.22 EB"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteCountText::format(c.bytes), c.text) << c.bytes;
        // What the history keeps comes back as it was shown.
        EXPECT_EQ(ByteCountText::shown(ByteCountText::stored(c.bytes)), c.text) << c.bytes;
    }
}

TEST_F(HistoryTexts, ByteCountsFollowTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ByteCountText::format(1'500'000), u"1,5 MB"_s);
    // Kept texts are shown in the locale's form too; texts of another form are left as they are.
    EXPECT_EQ(ByteCountText::shown(u"1.5 MB"_s), u"1,5 MB"_s);
    EXPECT_EQ(ByteCountText::shown(u"-12.35 GB"_s), u"-12,35 GB"_s);
    EXPECT_EQ(ByteCountText::shown(u"999 bytes"_s), u"999 bytes"_s);
    // None of these has the form in which sizes are kept: a decimal comma, decimals on kB, a
    // binary unit, no space before the unit, or a number beyond any 64-bit count. They must come
    // back unchanged.
    for (const QString& other :
         {u"1,5 MB"_s, u"1.5 kB"_s, u"12 MiB"_s, u""_s, u"1.5MB"_s, u"99999999999999999999 EB"_s})
        EXPECT_EQ(ByteCountText::shown(other), other) << other.toStdString();
}

TEST_F(HistoryTexts, DurationsAreRoundedUpToWholeSecondsWithWrittenOutUnits) {
    // Rounding comes before splitting into units, so 59.5 becomes 60 and reads "1 minute". Units
    // that are zero are left out: 7205 is 2 hours, 0 minutes and 5 seconds. Negative values and
    // NaN count as zero.
    const struct {
        double seconds;
        QString text;
    } cases[] = {
        {0, u"0 seconds"_s},
        {0.2, u"1 second"_s},
        {1, u"1 second"_s},
        {1.0001, u"2 seconds"_s},
        {59.5, u"1 minute"_s},
        {61, u"1 minute, 1 second"_s},
        {3600, u"1 hour"_s},
        {3725, u"1 hour, 2 minutes, 5 seconds"_s},
        {7205, u"2 hours, 5 seconds"_s},
        {90061, u"1 day, 1 hour, 1 minute, 1 second"_s},
        {-3, u"0 seconds"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"0 seconds"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText::format(c.seconds), c.text) << c.seconds;
}
