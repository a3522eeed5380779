/*
 * Checks the rules that decide whether a waiting job may start beside the running ones, how many
 * threads its tool gets, and which class a job falls into. The first two tests pass plain values
 * and start no jobs. The last one builds real Job objects on image files, since the class can
 * depend on the picture's size, and needs ffmpeg to make the large one.
 */
#include "engine/SlotRules.h"
#include "engine/Job.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr SlotClass S = SlotClass::shared;
constexpr SlotClass W = SlotClass::wholeMachine;

} // namespace

// A shared job needs a free slot and no whole-machine job running; a whole-machine job needs
// nothing running at all, however many slots are free. With 4 slots and one picture running,
// another picture could start but a video waits.
TEST(SlotRulesTest, AJobStartsWhenTheRunningOnesLeaveItRoom) {
    using T = SlotRules::Turn;
    struct Case {
        const char* name;
        SlotClass waiting;
        QList<SlotClass> running;
        int slotCount;
        T expected;
    };
    const Case cases[] = {
        {"a free slot", S, {S}, 2, T::start},
        {"every slot taken", S, {S, S}, 2, T::waitHere},
        {"one slot is one after another", S, {S}, 1, T::waitHere},
        {"an idle machine takes a video", W, {}, 4, T::start},
        {"a video waits for the pictures before it", W, {S}, 4, T::waitHere},
        {"nothing beside a video", S, {W}, 4, T::waitHere},
        {"videos one at a time", W, {W}, 4, T::waitHere},
    };
    for (const Case& test : cases)
        EXPECT_EQ(SlotRules::turnOf(test.waiting, test.running, test.slotCount), test.expected)
            << test.name;
}

// Cores are divided by slots and never drop below one: 8 / 2 = 4, while 2 cores over 16 slots
// still give 1. No value means no limit is set for the tool.
TEST(SlotRulesTest, AToolSharingTheMachineGetsItsShareOfTheCores) {
    EXPECT_EQ(SlotRules::toolThreads(S, 1, 8), std::nullopt); // alone: every core
    EXPECT_EQ(SlotRules::toolThreads(S, 2, 8), 4);
    EXPECT_EQ(SlotRules::toolThreads(S, 2, 2), 1);
    EXPECT_EQ(SlotRules::toolThreads(S, 16, 2), 1);
    EXPECT_EQ(SlotRules::toolThreads(W, 4, 8), std::nullopt);
    // A setting of 0 leaves the choice to the second argument, and any other value here wins over
    // it.
    EXPECT_EQ(SlotRules::slotCount(0, 6), 6);
    EXPECT_EQ(SlotRules::slotCount(3, 6), 3);
    EXPECT_GE(SlotRules::usableCores(), 1);
}

TEST(SlotRulesTest, KindsAndLargePicturesTakeTheirSlotClass) {
    const QString small = MediaFixtures::image(TestEnvironment::path(u"small.png"_s), 64, 48);
    // A flat colour: over 50 megapixels in a few kilobytes.
    const QString large = TestEnvironment::path(u"large.png"_s);
    // The exit code must be 0, so a missing ffmpeg fails here and not as a wrong class below. The
    // picture has 8000 x 6400 = 51,200,000 pixels.
    ASSERT_EQ(QProcess::execute(u"ffmpeg"_s,
                                {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                 u"color=c=gray:s=8000x6400"_s, u"-frames:v"_s, u"1"_s, large}),
              0);
    const auto job = [](const QString& input, const OutputType& type) {
        return Job(QUrl::fromLocalFile(input), type, OutputFolder::same, QString(), u"_o"_s, false,
                   JobSetUp::namesOnly);
    };
    EXPECT_EQ(SlotRules::classOf(job(small, ImageOutput{})), S);
    EXPECT_EQ(SlotRules::classOf(job(large, ImageOutput{})), W);
    // The input is the same small picture as above, so from here on the output type alone decides
    // the class.
    EXPECT_EQ(SlotRules::classOf(job(small, VideoOutput{VideoQuality::Kind::high})), W);
    EXPECT_EQ(SlotRules::classOf(job(small, GifOutput{VideoQuality::Kind::high})), W);
    EXPECT_EQ(SlotRules::classOf(job(small, GifCompressOutput{VideoQuality::Kind::high})), S);
}
