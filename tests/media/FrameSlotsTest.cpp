/*
 * Checks the arithmetic that lays the frames of a clip, stamped in ticks of its time base, onto
 * the evenly spaced slots of an output rate. slotsShowing plays the part of a caller: it offers
 * the stamps to a FrameSlotPicker in order, keeps one frame held, fills slots when told to and
 * finishes with the clip's length. The result names the source frame in each slot, which the tests
 * compare with frame numbers worked out separately. The remaining tests ask FrameSlots directly
 * for rates, start times, slot counts and ends.
 */
#include "media/FrameSlots.h"
#include "media/FrameSlotPicker.h"

#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Which source frame each slot shows, when frames at these ticks are fed in order and the clip
// is `lengthTicks` long.
std::vector<int> slotsShowing(const FrameSlots& slots, const std::vector<int64_t>& ticks,
                              int64_t lengthTicks) {
    FrameSlotPicker picker(slots);
    std::vector<int> shown;
    // Stays -1 until a frame is held, so a slot filled too early would show up as -1 in the
    // result.
    int held = -1;
    auto fill = [&](SlotRun run) {
        EXPECT_EQ(run.first, int64_t(shown.size())) << "slots are filled in order, without gaps";
        // The end of a run is exclusive. With two slots filled, a run from 2 to 5 appends three
        // entries, and the earlier ones keep their frames.
        shown.resize(size_t(run.end), held);
    };
    for (int i = 0; i < int(ticks.size()); ++i) {
        // One decision can both settle the slots of the held frame and ask for the offered one to
        // be held. The fill has to come first, because it writes the index in held; the other way
        // round, the new frame would land in the old one's slots.
        const FrameSlotPicker::Decision decision = picker.offer(ticks[size_t(i)]);
        if (decision.heldFills)
            fill(*decision.heldFills);
        if (decision.holdOffered)
            held = i;
    }
    // No later frame settles the run of the last one held; only the clip's length can.
    if (const auto last = picker.finish(lengthTicks))
        fill(*last);
    return shown;
}

// Frame k of a clip at num/den frames a second, stamped as a container with this time base
// stores it: rounded to the nearest tick.
std::vector<int64_t> stamps(int frames, Ratio rate, Ratio timeBase) {
    std::vector<int64_t> ticks;
    // Frame k is due at k * rate.den / rate.num seconds, which is then divided by the length of a
    // tick. At 30 fps in milliseconds, frame 1 is 33.3 and becomes 33, frame 2 is 66.7 and becomes
    // 67.
    for (int k = 0; k < frames; ++k)
        ticks.push_back(
            std::llround(double(k) * rate.den * timeBase.den / (double(rate.num) * timeBase.num)));
    return ticks;
}

// As a time base, a Ratio is the seconds per tick; as a rate, it is the frames per second.
constexpr Ratio milliseconds{1, 1000};

} // namespace

TEST(FrameSlots, AtTheSourceRateEveryFrameGetsItsOwnSlotWhateverTheTimestampsAreRoundedTo) {
    const struct {
        const char* what;
        Ratio rate;
        Ratio timeBase;
    } cases[] = {
        {"30 fps in milliseconds (33, 67, 100)", {30, 1}, milliseconds},
        {"15 fps in milliseconds (67, 133, 200)", {15, 1}, milliseconds},
        {"29.97 fps in milliseconds", {30000, 1001}, milliseconds},
        {"24 fps in milliseconds", {24, 1}, milliseconds},
        {"60 fps in milliseconds", {60, 1}, milliseconds},
        {"30 fps exact", {30, 1}, {1, 30}},
        {"29.97 fps exact", {30000, 1001}, {1001, 30000}},
        {"30 fps in centiseconds, as a GIF stores it", {30, 1}, {1, 100}},
        {"25 fps in MPEG ticks", {25, 1}, {1, 90000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three seconds' worth of frames, with the rate rounded to a whole number: 90 for 29.97
        // fps.
        const int frames = 3 * int(std::lround(double(c.rate.num) / c.rate.den));
        const std::vector<int64_t> ticks = stamps(frames, c.rate, c.timeBase);
        // The stamp a further frame would have, so that the last frame gets its full duration:
        // 3000 for 90 frames at 30 fps in milliseconds.
        const int64_t length = stamps(frames + 1, c.rate, c.timeBase).back();
        const std::vector<int> shown = slotsShowing(FrameSlots(c.rate, c.timeBase), ticks, length);
        ASSERT_EQ(int(shown.size()), frames);
        for (int k = 0; k < frames; ++k)
            EXPECT_EQ(shown[size_t(k)], k) << "slot " << k;
    }
}

TEST(FrameSlots, BelowTheSourceRateTheNearestFrameIsShownAndFramesAreDroppedEvenly) {
    const struct {
        Ratio source;
        Ratio timeBase;
        Ratio out;
    } cases[] = {
        {{60, 1}, milliseconds, {25, 1}},        {{60, 1}, {1, 60}, {25, 1}},
        {{50, 1}, milliseconds, {30, 1}},        {{30000, 1001}, milliseconds, {25, 1}},
        {{30000, 1001}, {1001, 30000}, {10, 1}}, {{24, 1}, milliseconds, {15, 1}},
        {{30, 1}, milliseconds, {20, 1}},        {{30, 1}, {1, 30}, {20, 1}},
        {{25, 1}, {1, 90000}, {10, 1}},
    };
    for (const auto& c : cases) {
        const double sourceFps = double(c.source.num) / c.source.den;
        const double outFps = double(c.out.num) / c.out.den;
        SCOPED_TRACE(testing::Message() << sourceFps << " -> " << outFps << " in 1/"
                                        << c.timeBase.den / c.timeBase.num << " s");
        const int frames = 2 * int(std::lround(sourceFps));
        const std::vector<int64_t> ticks = stamps(frames, c.source, c.timeBase);
        const int64_t length = stamps(frames + 1, c.source, c.timeBase).back();
        const std::vector<int> shown = slotsShowing(FrameSlots(c.out, c.timeBase), ticks, length);
        // 60 frames at 29.97 fps last 2.002 s, which is 50.05 slots at 25 fps and rounds to 50.
        ASSERT_EQ(int(shown.size()), std::lround(2 * outFps));
        for (size_t k = 0; k < shown.size(); ++k) {
            // The frame nearest the slot's time; exactly between two, the earlier.
            const double place = double(k) * sourceFps / outFps;
            // From 60 to 25 fps, slot 1 falls at frame 2.4 and shows 2, slot 2 at 4.8 shows 5.
            // From 30 to 20, slot 1 falls at 1.5 and shows 1. The tiny term keeps floating-point
            // noise from pushing such a tie up to the later frame.
            const int nearest = int(std::ceil(place - 0.5 - 1e-9));
            EXPECT_EQ(shown[k], nearest) << "slot " << k;
        }
        // From 60 to 25 fps the ratio is 2.4, so the steps may be only 2 or 3: frames 0, 2, 5, 7,
        // 10.
        const int step = int(std::floor(sourceFps / outFps));
        for (size_t k = 1; k < shown.size(); ++k) {
            const int gap = shown[k] - shown[k - 1];
            EXPECT_TRUE(gap == step || gap == step + 1) << "slot " << k << " skips " << gap;
        }
    }
}

TEST(FrameSlots, AVariableRateSourceKeepsItsOwnTimingToTheSlot) {
    // Pictures at 0, 0.1, 0.4 and 0.9 s, the last shown until 1.4 s, sampled at 10 fps.
    const std::vector<int> shown =
        slotsShowing(FrameSlots({10, 1}, milliseconds), {0, 100, 400, 900}, 1400);
    // Slot 3, at 300 ms, still shows frame 1 although frame 2 at 400 ms is nearer: a picture stays
    // until the slot that belongs to the next one. The last picture fills slots 9 to 13, up to
    // 1400 ms.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));

    // A frame stamped before the one held competes for the held one's slot.
    const std::vector<int> reordered =
        slotsShowing(FrameSlots({10, 1}, milliseconds), {0, 210, 190, 300}, 400);
    // Frames 1 and 2, at 210 and 190 ms, are both 10 ms away from slot 2. The earlier stamp wins,
    // even though it was offered later.
    EXPECT_EQ(reordered, (std::vector<int>{0, 0, 2, 3}));
}

TEST(FrameSlots, SlotRateNeverGoesAboveTheSourcesOwn) {
    // Cross-multiplying compares the fractions exactly, whether or not they are reduced.
    const auto same = [](Ratio a, Ratio b) {
        return a.num * b.den == b.num * a.den;
    };
    EXPECT_TRUE(same(FrameSlots::slotRate({30, 1}, Ratio{30000, 1001}), {30000, 1001}));
    EXPECT_TRUE(same(FrameSlots::slotRate({50, 1}, Ratio{24, 1}), {24, 1}));
    EXPECT_TRUE(same(FrameSlots::slotRate({25, 1}, Ratio{60, 1}), {25, 1}));
    EXPECT_TRUE(same(FrameSlots::slotRate({25, 1}, Ratio{25, 1}), {25, 1}));
    // A missing rate and a rate of zero both mean that the source sets no limit, so the requested
    // rate stands.
    EXPECT_TRUE(same(FrameSlots::slotRate({20, 1}, std::nullopt), {20, 1}));
    EXPECT_TRUE(same(FrameSlots::slotRate({20, 1}, Ratio{0, 1}), {20, 1})) << "unknown rate";
}

TEST(FrameSlots, DelaysAreWholeCentisecondsSpreadEvenlyAndAddUpToTheClip) {
    const FrameSlots thirty({30, 1}, milliseconds);
    std::vector<int64_t> delays;
    for (int k = 0; k < 6; ++k)
        delays.push_back(thirty.startCentiseconds(k + 1) - thirty.startCentiseconds(k));
    // Starts are rounded down to whole centiseconds: 0, 3.33, 6.67 and 10 become 0, 3, 6 and 10. A
    // fixed delay of 3 would end a second of 30 frames at 90.
    EXPECT_EQ(delays, (std::vector<int64_t>{3, 3, 4, 3, 3, 4}));

    const Ratio rates[] = {{15, 1}, {24, 1}, {25, 1}, {30000, 1001},
                           {30, 1}, {50, 1}, {60, 1}, {7, 1}};
    for (const Ratio rate : rates) {
        SCOPED_TRACE(double(rate.num) / rate.den);
        const FrameSlots slots(rate, milliseconds);
        std::map<int64_t, int> seen;
        for (int k = 0; k < 1000; ++k)
            ++seen[slots.startCentiseconds(k + 1) - slots.startCentiseconds(k)];
        // The map is sorted by delay, so its first and last keys are the shortest and the longest.
        // At 24 fps a slot lasts 4.17 centiseconds, which gives delays of 4 and 5.
        EXPECT_LE(seen.size(), 2u);
        EXPECT_LE(seen.rbegin()->first - seen.begin()->first, 1);
        // Never drifting: slot 1000 starts where 1000 slots end.
        EXPECT_EQ(slots.startCentiseconds(1000), 100000 * rate.den / rate.num);
    }
}

TEST(FrameSlots, TheClipsLengthDecidesTheSlotCountAndTheEnd) {
    // The count is the length in slots, rounded, and at least 1: 999 ms at 15 fps is 14.985 slots
    // and gives 15. The end is that of the last slot if the clip ends within one tick of it. 98
    // centiseconds also give 15 slots, but are two ticks short of 100, so the end is 98.
    const struct {
        const char* what;
        Ratio rate;
        Ratio timeBase;
        int64_t lengthTicks;
        int64_t slots;
        int64_t endCentiseconds;
    } cases[] = {
        {"a second at 30", {30, 1}, milliseconds, 1000, 30, 100},
        // WebM stores 15 fps frames as 66 ms long: the clip ends a millisecond early.
        {"999 ms at 15", {15, 1}, milliseconds, 999, 15, 100},
        {"29.97 fps for 30 frames, at 10", {10, 1}, {1001, 30000}, 30, 10, 100},
        {"a second at 60 sampled at 25", {25, 1}, {1, 60}, 60, 25, 100},
        // A GIF's times are whole centiseconds: one off the slots' end is still on it.
        {"a GIF of 0.99 s at 15", {15, 1}, {1, 100}, 99, 15, 100},
        {"a GIF of 1.01 s at 29.97", {30000, 1001}, {1, 100}, 101, 30, 100},
        // Off the slots' end by more than the stream's precision: the clip's own end.
        {"a GIF of 0.98 s at 15", {15, 1}, {1, 100}, 98, 15, 98},
        {"1.05 s at 10 rounds up to 11 slots", {10, 1}, milliseconds, 1050, 11, 105},
        {"1.04 s at 10 rounds down to 10 slots", {10, 1}, milliseconds, 1040, 10, 104},
        {"a picture shorter than a slot still gets one", {10, 1}, milliseconds, 20, 1, 2},
        {"an empty length still ends after the slot's start", {10, 1}, milliseconds, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameSlots slots(c.rate, c.timeBase);
        EXPECT_EQ(slots.slotCountFor(c.lengthTicks), c.slots);
        EXPECT_EQ(slots.endCentiseconds(c.slots, c.lengthTicks), c.endCentiseconds);
    }
}

TEST(FrameSlots, OneTargetTakesTheNearestFrameAndOnATieTheEarlier) {
    // The arguments are the target, the candidate and the stamp it has to beat: 99 is 1 away from
    // 100, 67 is 33 away.
    EXPECT_TRUE(FrameSlots::isNearerTo(100, 99, 67));
    EXPECT_FALSE(FrameSlots::isNearerTo(100, 133, 99));
    EXPECT_TRUE(FrameSlots::isNearerTo(100, 101, 67));
    // 67 and 33 are both 17 away from 50, so the order of the stamps decides, not the order of the
    // arguments.
    EXPECT_FALSE(FrameSlots::isNearerTo(50, 67, 33)) << "a tie keeps the earlier";
    EXPECT_TRUE(FrameSlots::isNearerTo(50, 33, 67)) << "a tie goes to the earlier";
}
