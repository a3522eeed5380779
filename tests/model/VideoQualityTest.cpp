/*
 * Checks how a video quality is read from text, written as text and a CRF number, and lowered step
 * by step when a result must get smaller. A higher CRF means stronger compression, so each step
 * down the ladder raises the number. The ladder has to end, because a caller that keeps lowering
 * stops only when no quality is returned.
 */
#include "model/VideoQuality.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using K = VideoQuality::Kind;

TEST(VideoQuality, ParsesPlainNamesInAnyCaseButNotLabelsWithSpacesOrCustomValues) {
    EXPECT_EQ(VideoQuality::parse(u"HIGH"_s), VideoQuality(K::high));
    EXPECT_EQ(VideoQuality::parse(u"High"_s), VideoQuality(K::high));
    EXPECT_EQ(VideoQuality::parse(u"high"_s), VideoQuality(K::high));
    EXPECT_EQ(VideoQuality::parse(u"ultraHD"_s), VideoQuality(K::ultraHD));
    EXPECT_EQ(VideoQuality::parse(u"FULLHD"_s), VideoQuality(K::fullHD));
    // Labels with a space do not parse, so "Ultra HD" fails where "ultraHD" works. Text from
    // rawValue therefore cannot always be fed back to parse.
    EXPECT_FALSE(VideoQuality::parse(u"Ultra HD"_s));
    EXPECT_FALSE(VideoQuality::parse(u"Custom (28)"_s));
    EXPECT_FALSE(VideoQuality::parse(u""_s));
}

TEST(VideoQuality, RawValuesAndCrfValues) {
    const struct {
        VideoQuality quality;
        const char16_t* raw;
        const char16_t* crf;
    } cases[] = {
        {VideoQuality::custom(28), u"Custom (28)", u"28"}, {K::highest, u"Highest", u"10"},
        {K::high, u"High", u"17"},         {K::good, u"Good", u"23"},
        {K::medium, u"Medium", u"27"},     {K::acceptable, u"Acceptable", u"30"},
        {K::ultraHD, u"Ultra HD", u"17"},  {K::fullHD, u"Full HD", u"17"},
    };
    // Raw value and label are the same text for a quality, and the CRF is compared as text too,
    // not as a number.
    for (const auto& c : cases) {
        EXPECT_EQ(c.quality.rawValue(), QStringView(c.raw));
        EXPECT_EQ(c.quality.label(), QStringView(c.raw));
        EXPECT_EQ(c.quality.crfValue(), QStringView(c.crf));
    }
    EXPECT_EQ(VideoQuality::custom(28), VideoQuality::custom(28));
    // The number is part of a custom quality's identity, so 28 and 29 differ although their kind
    // is the same.
    EXPECT_NE(VideoQuality::custom(28), VideoQuality::custom(29));
    EXPECT_EQ(qHash(VideoQuality::custom(28)), qHash(VideoQuality::custom(28)));
}

TEST(VideoQuality, LoweringWalksABoundedLadderEndingAtCrf40) {
    const struct {
        VideoQuality from;
        std::optional<VideoQuality> to;
    } cases[] = {
        {K::highest, VideoQuality(K::good)},
        {K::high, VideoQuality(K::medium)},
        {K::good, VideoQuality(K::acceptable)},
        {K::medium, VideoQuality(K::acceptable)},
        {K::ultraHD, VideoQuality(K::acceptable)},
        {K::fullHD, VideoQuality(K::acceptable)},
        {K::acceptable, VideoQuality::custom(35)},
        {VideoQuality::custom(33), VideoQuality::custom(38)},
        {VideoQuality::custom(38), VideoQuality::custom(40)},
        {VideoQuality::custom(40), std::nullopt},
        {VideoQuality::custom(41), std::nullopt},
    };
    // Custom values rise by 5 and stop at 40: 33 becomes 38, then 38 becomes 40 and not 43. From
    // 40 upwards there is no lower quality, even for 41, which already lies past the end.
    for (const auto& c : cases)
        EXPECT_EQ(c.from.loweredQuality(), c.to) << c.from.rawValue().toStdString();

    int steps = 0;
    // Follows the chain until it returns nothing. A cycle in the ladder would keep this loop
    // running for good.
    for (std::optional<VideoQuality> q = VideoQuality(K::highest); q; q = q->loweredQuality())
        ++steps;
    EXPECT_EQ(steps, 5); // highest, good, acceptable, custom(35), custom(40)
}
