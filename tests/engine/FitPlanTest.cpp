#include "engine/fit/GifFitSearch.h"
#include "engine/fit/PhotoFitSearch.h"
#include "engine/fit/PngFitLadder.h"
#include "engine/fit/QualityBisection.h"
#include "engine/fit/VideoBitratePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// The planning rules of the target size, without encoding anything: encoders are played by
// size models that grow with quality, pixels and frames as real ones do.

TEST(VideoBitratePlan, BitrateFollowsFromDurationBudgetSoundAndOverhead) {
    const struct {
        double seconds;
        qint64 budget;
        bool sound;
        int videoKbps;
        int audioKbps;
    } cases[] = {
        // 10 MB over 60 s: 9.6 MB aimed at, less 2 % overhead = 9.4 MB = 1253 kbps in all.
        {60, 10'000'000, true, 1253 - 128, 128},
        {60, 10'000'000, false, 1253, 0},
        // Twice as long, half the bitrate; the sound's share steps down with it.
        {120, 10'000'000, true, 626 - 64, 64},
        // 8 MB over 5 minutes: 201 kbps in all, a small sound track.
        {300, 8'000'000, true, 201 - 32, 32},
        // A tiny budget: the overhead floor of 8 KiB dominates.
        {10, 200'000, false, 153 - 6, 0},
    };
    for (const auto& c : cases) {
        VideoBitratePlan plan({c.seconds, 1920, 1080, 30, c.sound}, c.budget);
        const auto encode = plan.first();
        ASSERT_TRUE(encode) << c.seconds << " s, " << c.budget;
        EXPECT_NEAR(encode->videoKbps, c.videoKbps, 2) << c.seconds << " s, " << c.budget;
        EXPECT_EQ(encode->audioKbps, c.audioKbps) << c.seconds << " s, " << c.budget;
        EXPECT_FALSE(plan.impossible());
    }
}

TEST(VideoBitratePlan, AudioTakesAboutAnEighthOnCommonSteps) {
    const std::pair<double, int> cases[] = {{5000, 128}, {1024, 128}, {1000, 96}, {768, 96},
                                            {700, 64},   {400, 48},   {383, 32},  {50, 32}};
    for (const auto& [total, audio] : cases)
        EXPECT_EQ(VideoBitratePlan::audioKbpsFor(total), audio) << total;
}

TEST(VideoBitratePlan, PictureStepsDownWhenBitsPerPixelFallTooLow) {
    const struct {
        int kbps;
        int width;
        int height;
        double fps;
        std::optional<int> shortSide;
    } cases[] = {
        {8000, 1920, 1080, 30, std::nullopt}, // 0.13 bits per pixel: kept
        {2600, 1920, 1080, 30, std::nullopt}, // 0.042
        {1900, 1920, 1080, 30, 720},          // 0.031 at 1080, 0.069 at 720
        {1500, 1920, 1080, 30, 720},          // 0.024 at 1080, 0.054 at 720
        {500, 1920, 1080, 30, 480},           // 0.018 at 720, 0.041 at 480
        {100, 1920, 1080, 30, 480},           // too low everywhere: the smallest step
        {5000, 3840, 2160, 30, 1080},         // 4K at 0.02: 1080 holds 0.08
        {1500, 1080, 1920, 30, 720},          // portrait: the short side is the width
        {1500, 1920, 1080, 15, std::nullopt}, // half the frames, twice the bits each
        {100, 320, 240, 30, std::nullopt},    // small already: no step up
        {30, 640, 480, 30, std::nullopt},     // 480 lines already: no step below it
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoBitratePlan::shortSideFor(c.kbps, c.width, c.height, c.fps), c.shortSide)
            << c.kbps << " kbps " << c.width << "x" << c.height;
}

TEST(VideoBitratePlan, OvershootLowersTheBitrateAtMostTwice) {
    const qint64 budget = 10'000'000;
    VideoBitratePlan plan({60, 1920, 1080, 30, true}, budget);
    const auto first = plan.first();
    ASSERT_TRUE(first);
    // 10 % over: the next encode has the overshoot (and the aim's margin) taken off the picture.
    const auto second = plan.next(*first, 11'000'000);
    ASSERT_TRUE(second);
    const double videoBytes = first->videoKbps * 1000.0 / 8 * 60;
    const double expected =
        first->videoKbps * (videoBytes - (11'000'000 - 0.96 * budget)) / videoBytes;
    EXPECT_NEAR(second->videoKbps, expected, 1);
    EXPECT_EQ(second->audioKbps, first->audioKbps);
    // A result that fits well ends the search.
    EXPECT_FALSE(VideoBitratePlan({60, 1920, 1080, 30, true}, budget).next(*first, 9'500'000));
    // Much below the budget, the bitrate is raised.
    VideoBitratePlan wasteful({60, 1920, 1080, 30, true}, budget);
    const auto raised = wasteful.next(*first, 6'000'000);
    ASSERT_TRUE(raised);
    EXPECT_GT(raised->videoKbps, first->videoKbps);
    // A third miss gets no fourth encode.
    const auto third = plan.next(*second, 10'500'000);
    ASSERT_TRUE(third);
    EXPECT_LT(third->videoKbps, second->videoKbps);
    EXPECT_FALSE(plan.next(*third, 10'200'000));
    EXPECT_EQ(plan.retries(), VideoBitratePlan::maxRetries);
}

TEST(VideoBitratePlan, LoweredBitrateStepsThePictureDownBeforeGoingLower) {
    // Just enough for 1080 at first; a large overshoot takes it below the threshold there.
    VideoBitratePlan plan({60, 1920, 1080, 30, false}, 21'000'000);
    const auto first = plan.first();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shortSide, std::nullopt);
    const auto second = plan.next(*first, 30'000'000);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->shortSide, 720);
}

TEST(VideoBitratePlan, BudgetBelowAUsefulPictureIsImpossible) {
    // 100 kB for ten minutes: a few kbps, not even a 480-line picture.
    VideoBitratePlan plan({600, 1920, 1080, 30, true}, 100'000);
    const auto encode = plan.first();
    ASSERT_TRUE(encode);
    EXPECT_TRUE(plan.impossible());
    // The smallest useful encode is still made, to tell how small a result gets.
    EXPECT_EQ(encode->shortSide, 480);
    EXPECT_GE(encode->videoKbps, VideoBitratePlan::smallestVideoKbps);
    EXPECT_FALSE(plan.next(*encode, 5'000'000));
    // Nothing to plan with.
    VideoBitratePlan unknown({0, 1920, 1080, 30, true}, 10'000'000);
    EXPECT_FALSE(unknown.first());
}

namespace {

// A JPEG-like encoder: the size grows by 8 % a quality level and with the pixels.
qint64 photoBytes(int level, double scale) {
    return qint64(20'000 * std::pow(1.08, level) * scale * scale);
}

} // namespace

TEST(QualityBisection, FindsTheHighestLevelThatFitsInFewTrials) {
    for (qint64 budget : {30'000LL, 60'000LL, 100'000LL, 180'000LL, 400'000LL, 2'000'000LL}) {
        QualityBisection search(1, 30, budget, 8);
        while (const auto level = search.next())
            search.record(*level, photoBytes(*level, 1));
        int truth = 0;
        for (int level = 1; level <= 30; ++level)
            if (photoBytes(level, 1) <= budget)
                truth = level;
        ASSERT_TRUE(search.best()) << budget;
        EXPECT_EQ(search.best()->level, truth) << budget;
        EXPECT_LE(search.trials(), 7) << budget; // top, lowest, five halvings of 28 levels
        EXPECT_FALSE(search.lowestTooLarge());
    }
}

TEST(QualityBisection, StopsAfterTwoTrialsWhenEvenTheLowestIsTooLarge) {
    QualityBisection search(1, 30, 10'000, 8);
    while (const auto level = search.next())
        search.record(*level, photoBytes(*level, 1));
    EXPECT_FALSE(search.best());
    EXPECT_TRUE(search.lowestTooLarge());
    EXPECT_EQ(search.trials(), 2);
    EXPECT_EQ(search.smallest()->bytes, photoBytes(1, 1));
}

TEST(QualityBisection, TopThatFitsEndsAtOnceAndTheCapHolds) {
    QualityBisection fits(1, 30, 10'000'000, 8);
    fits.record(*fits.next(), photoBytes(30, 1));
    EXPECT_FALSE(fits.next());
    EXPECT_EQ(fits.best()->level, 30);
    QualityBisection capped(1, 30, 100'000, 3);
    while (const auto level = capped.next())
        capped.record(*level, photoBytes(*level, 1));
    EXPECT_EQ(capped.trials(), 3);
    ASSERT_TRUE(capped.best());
    EXPECT_LE(photoBytes(capped.best()->level, 1), 100'000);
}

TEST(PhotoFitSearch, StepsTheSizeDownOnlyWhenQualityCannotFit) {
    const struct {
        qint64 budget;
        ImageDimension dimension;
    } cases[] = {
        {150'000, ImageDimension::same},         // quality alone fits
        {15'000, ImageDimension::threeQuarters}, // the lowest quality is 21.6 kB at full size
        {7'000, ImageDimension::half},           // 3/4 would be 12 kB: skipped
        {1'500, ImageDimension::oneQuarter},
    };
    for (const auto& c : cases) {
        PhotoFitSearch search(1, 30, ImageDimension::same, c.budget);
        while (const auto step = search.next())
            search.record(*step, photoBytes(step->level, sizeFactor(step->dimension)));
        ASSERT_TRUE(search.best()) << c.budget;
        EXPECT_EQ(search.best()->dimension, c.dimension) << c.budget;
        EXPECT_LE(search.bestBytes(), c.budget);
        EXPECT_LE(search.trials(), PhotoFitSearch::maxTrials);
    }
    PhotoFitSearch impossible(1, 30, ImageDimension::same, 500);
    while (const auto step = impossible.next())
        impossible.record(*step, photoBytes(step->level, sizeFactor(step->dimension)));
    EXPECT_FALSE(impossible.best());
    EXPECT_EQ(impossible.smallestBytes(), photoBytes(1, 0.25));
}

TEST(PhotoFitSearch, SmallerSizesStartBelowTheJobsOwn) {
    using D = ImageDimension;
    EXPECT_EQ(PhotoFitSearch::smallerSizes(D::same),
              (QList<D>{D::threeQuarters, D::half, D::oneQuarter}));
    EXPECT_EQ(PhotoFitSearch::smallerSizes(D::half), QList<D>{D::oneQuarter});
    EXPECT_TRUE(PhotoFitSearch::smallerSizes(D::oneQuarter).isEmpty());
}

namespace {

// A GIF encoder: the size goes with the pixels (or, for pictures whose dithering compresses
// badly when scaled, more slowly than the pixels) and the frames, and quality 40 makes about
// half of what 90 does.
qint64 gifBytes(const GifFitSearch::Settings& s, double widthExponent = 2) {
    const double quality = 0.3 + 0.7 * (s.quality - 40) / 60.0 + 0.2;
    return qint64(4.0 * std::pow(s.width, widthExponent) * std::pow(480, 2 - widthExponent) * 0.75 *
                  s.fps * quality / 8);
}

struct GifRun {
    std::optional<GifFitSearch::Settings> best;
    qint64 bytes = 0;
    int trials = 0;
};

GifRun searchGif(const GifFitSearch::Settings& start, qint64 budget, double widthExponent = 2) {
    GifFitSearch search(start, budget);
    while (const auto settings = search.next())
        search.record(*settings, gifBytes(*settings, widthExponent));
    return {search.best(), search.bestBytes(), search.trials()};
}

} // namespace

TEST(GifFitSearch, QualityThenWidthThenFrameRateLandWithinTheBudget) {
    const GifFitSearch::Settings start{80, 480, 20};
    const qint64 ordinary = gifBytes(start);
    const struct {
        double fraction; // of the ordinary result
        bool qualityOnly;
        bool frameRateCut;
        int maxTrials;
    } cases[] = {
        {1.5, true, false, 1},  {0.9, true, false, 4},   {0.6, true, false, 4},
        {0.3, false, false, 6}, {0.05, false, false, 7}, {0.004, false, true, 9},
    };
    for (const auto& c : cases) {
        const qint64 budget = qint64(ordinary * c.fraction);
        const GifRun run = searchGif(start, budget);
        ASSERT_TRUE(run.best) << c.fraction;
        EXPECT_LE(run.bytes, budget) << c.fraction;
        if (c.fraction < 1) {
            EXPECT_GE(run.bytes, 0.6 * budget) << c.fraction;
        }
        EXPECT_EQ(run.best->width == start.width, c.qualityOnly) << c.fraction;
        EXPECT_EQ(run.best->fps < start.fps, c.frameRateCut) << c.fraction;
        if (!c.qualityOnly) {
            EXPECT_EQ(run.best->quality, GifFitSearch::lowestQuality) << c.fraction;
        }
        EXPECT_LE(run.trials, c.maxTrials) << c.fraction;
    }
}

TEST(GifFitSearch, WidthStepsUseTheBudgetWhenTheSizeGrowsSlowerThanThePixels) {
    const GifFitSearch::Settings start{80, 480, 20};
    for (double exponent : {1.2, 1.5, 2.5}) {
        for (double fraction : {0.3, 0.1}) {
            const qint64 budget = qint64(gifBytes(start, exponent) * fraction);
            const GifRun run = searchGif(start, budget, exponent);
            ASSERT_TRUE(run.best) << exponent << " " << fraction;
            EXPECT_LE(run.bytes, budget) << exponent << " " << fraction;
            EXPECT_GE(run.bytes, 0.6 * budget) << exponent << " " << fraction;
            EXPECT_LE(run.trials, GifFitSearch::maxTrials);
        }
    }
}

TEST(GifFitSearch, BudgetBelowTheSmallestGifHasNoResult) {
    const GifRun run = searchGif({80, 480, 20}, 100);
    EXPECT_FALSE(run.best);
    EXPECT_LE(run.trials, GifFitSearch::maxTrials);
}

TEST(PngFitLadder, QualityThenColoursThenSize) {
    const QList<PngFitLadder::Step> ladder = PngFitLadder::steps(ImageDimension::same);
    ASSERT_EQ(ladder.size(), 12);
    EXPECT_EQ(ladder.first(), (PngFitLadder::Step{90, 256, ImageDimension::same}));
    EXPECT_EQ(ladder.at(4), (PngFitLadder::Step{30, 256, ImageDimension::same}));
    EXPECT_EQ(ladder.at(8), (PngFitLadder::Step{30, 16, ImageDimension::same}));
    EXPECT_EQ(ladder.last(), (PngFitLadder::Step{30, 16, ImageDimension::oneQuarter}));
    EXPECT_EQ(PngFitLadder::arguments(ladder.at(6), u"in.png"_s, u"/o/out.png"_s),
              (QStringList{u"--quality"_s, u"0-30"_s, u"--force"_s, u"-o"_s, u"/o/out.png"_s,
                           u"64"_s, u"--"_s, u"./in.png"_s}));
}
