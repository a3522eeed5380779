#include "app/preview/TrimViewModel.h"
#include "app/shell/SceneGraphChoice.h"
#include "app/thumbnails/ThumbnailRequest.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the compress view-model: keeps trim ranges per path, as seconds.
class RangeStore : public QObject {
    Q_OBJECT
public:
    // Start and end under the clip's path. A path without an entry answers with an empty list,
    // which stands for no range.
    QMap<QString, QVariantList> ranges;
    // One entry per setTrimRange call with the numbers before rounding, so a test can see what was
    // handed over and whether anything was.
    QStringList calls;

    // Q_INVOKABLE makes the method callable through the meta-object, so the caller need not know
    // this class. As the class is declared in a .cpp file, that needs the moc include at the very
    // end.
    Q_INVOKABLE QVariantList trimRange(const QString& path) const { return ranges.value(path); }
    // The rounding leaves 1.5 s (900 steps) and 4.25 s (2550 steps) as they are, while 0.001 s,
    // 0.6 of a step, would become 1/600 s.
    Q_INVOKABLE void setTrimRange(const QString& path, double start, double end) {
        calls.append(u"%1 %2 %3"_s.arg(path).arg(start).arg(end));
        // Kept in 1/600 s steps, as media times are.
        ranges[path] = {std::round(start * 600) / 600, std::round(end * 600) / 600};
    }
};

// A store with other but compatible types: a URL for the path, floats, a QVariant answer.
class UrlRangeStore : public QObject {
    Q_OBJECT
public:
    QMap<QUrl, QVariant> ranges;

    Q_INVOKABLE QVariant trimRange(const QUrl& path) const {
        return ranges.value(path, QVariantList());
    }
    // The values the test stores, 1.0 and 3.5, are exact as float, so narrowing them from double
    // loses nothing.
    Q_INVOKABLE bool setTrimRange(const QUrl& path, float start, float end) {
        ranges[path] = QVariantList{start, end};
        return true;
    }
};

// No test creates this file; the length given to loadWithDuration is enough.
const QString clip = u"/w/clip.mp4"_s;

} // namespace

TEST(TrimViewModel, TheSelectionStaysInsideTheFileWithAMinimumGap) {
    RangeStore store;
    TrimViewModel trim;
    trim.setCompress(&store);
    trim.loadWithDuration(clip, 10.0);
    ASSERT_TRUE(trim.canTrim());
    trim.beginTrim();
    ASSERT_TRUE(trim.trimming());
    EXPECT_EQ(trim.start(), 0.0);
    EXPECT_EQ(trim.end(), 10.0);

    struct Step {
        bool isStart;
        double asked;
        double start, end;
    };
    const double gap = TrimViewModel::minimumGap;
    // The steps share one selection, so each starts from the result of the one before. The edge
    // being moved gives way and the other stays: with a gap of 0.5 s, a start asked to 9.9 stops
    // at 10.0 - 0.5 = 9.5, and an end asked to 3.2 behind a start of 3.0 stops at 3.5.
    for (const Step& step : std::vector<Step>{
             {true, 2.0, 2.0, 10.0},
             {false, 6.0, 2.0, 6.0},
             {true, -3.0, 0.0, 6.0},
             {false, 42.0, 0.0, 10.0},
             {true, 9.9, 10.0 - gap, 10.0},          // the start stops short of the end
             {false, 1.0, 10.0 - gap, 10.0},         // the end cannot pass the start
             {true, std::nan(""), 10.0 - gap, 10.0}, // not a number changes nothing
             {true, 3.0, 3.0, 10.0},
             {false, 3.2, 3.0, 3.0 + gap},
         }) {
        if (step.isStart)
            trim.setStart(step.asked);
        else
            trim.setEnd(step.asked);
        EXPECT_DOUBLE_EQ(trim.start(), step.start) << step.asked;
        EXPECT_DOUBLE_EQ(trim.end(), step.end) << step.asked;
    }
    EXPECT_EQ(trim.startText(), u"0:03.0"_s);
    EXPECT_EQ(trim.endText(), u"0:03.5"_s);
}

TEST(TrimViewModel, ConfirmStoresCancelDoesNotAndReopeningPlaysTheStoredRange) {
    RangeStore store;
    TrimViewModel trim;
    trim.setCompress(&store);
    trim.loadWithDuration(clip, 8.0);
    EXPECT_FALSE(trim.hasStoredRange());
    // Without a stored range the whole file is played.
    EXPECT_EQ(trim.playStart(), 0.0);
    EXPECT_EQ(trim.playEnd(), 8.0);

    // Cancelling keeps nothing, and the next trim starts from the whole file again.
    trim.beginTrim();
    trim.setStart(1.0);
    trim.setEnd(2.0);
    trim.cancel();
    EXPECT_FALSE(trim.trimming());
    EXPECT_TRUE(store.calls.isEmpty());
    EXPECT_FALSE(trim.hasStoredRange());
    trim.beginTrim();
    EXPECT_EQ(trim.start(), 0.0);
    EXPECT_EQ(trim.end(), 8.0);

    // Made only now, so that the cancelled trim above is not counted.
    QSignalSpy rangeChanged(&trim, &TrimViewModel::rangeChanged);
    trim.setStart(1.5);
    trim.setEnd(4.25);
    EXPECT_TRUE(trim.confirm());
    // One call in all: moving start and end does not write to the store, only confirming does.
    EXPECT_EQ(store.calls, QStringList{u"/w/clip.mp4 1.5 4.25"_s});
    EXPECT_FALSE(trim.trimming());
    EXPECT_TRUE(trim.hasStoredRange());
    EXPECT_DOUBLE_EQ(trim.playStart(), 1.5);
    EXPECT_DOUBLE_EQ(trim.playEnd(), 4.25);
    EXPECT_GE(rangeChanged.count(), 1);
    EXPECT_FALSE(trim.confirm()); // not trimming any more: nothing more is stored
    EXPECT_EQ(store.calls.size(), 1);

    // Opening the sheet again: a new view-model reads the stored range.
    TrimViewModel reopened;
    reopened.setCompress(&store);
    reopened.loadWithDuration(clip, 8.0);
    EXPECT_TRUE(reopened.hasStoredRange());
    EXPECT_DOUBLE_EQ(reopened.playStart(), 1.5);
    EXPECT_DOUBLE_EQ(reopened.playEnd(), 4.25);
    reopened.beginTrim();
    EXPECT_DOUBLE_EQ(reopened.start(), 1.5);
    EXPECT_DOUBLE_EQ(reopened.end(), 4.25);

    // Playback stays inside the range; the frame view steps through it and starts over.
    struct Position {
        double asked, played;
    };
    // A position outside the range goes to the nearer edge, 0.0 to 1.5 and 7.0 to 4.25; one that
    // is not a number goes to the start.
    for (const Position& p :
         std::vector<Position>{{0.0, 1.5}, {2.0, 2.0}, {7.0, 4.25}, {std::nan(""), 1.5}})
        EXPECT_DOUBLE_EQ(reopened.playbackPosition(p.asked), p.played) << p.asked;
    EXPECT_FALSE(reopened.pastPlayEnd(4.0));
    // The end itself already counts as past the range.
    EXPECT_TRUE(reopened.pastPlayEnd(4.25));
    // A step is 0.25 s and stops at the end: 1.5 becomes 1.75, while 4.2 + 0.25 = 4.45 is cut to
    // 4.25. From the end it goes back to 1.5, and a time before the range enters at its start.
    EXPECT_DOUBLE_EQ(reopened.nextFrameTime(1.5), 1.75);
    EXPECT_DOUBLE_EQ(reopened.nextFrameTime(4.2), 4.25);
    EXPECT_DOUBLE_EQ(reopened.nextFrameTime(4.25), 1.5);
    EXPECT_DOUBLE_EQ(reopened.nextFrameTime(0.2), 1.5);

    // Another file of the same store has no range.
    reopened.loadWithDuration(u"/w/other.mp4"_s, 8.0);
    EXPECT_FALSE(reopened.hasStoredRange());
    EXPECT_EQ(reopened.playEnd(), 8.0);
}

TEST(TrimViewModel, TrimmingNeedsAStoreAndALongEnoughKnownLength) {
    RangeStore store;
    struct Case {
        bool withStore;
        std::optional<double> duration;
        bool canTrim;
    };
    // A length of exactly the minimum gap is just enough, while 0.2 s is less than the gap of 0.5
    // s. An unknown or negative length rules trimming out, and so does a missing store.
    for (const Case& c : std::vector<Case>{{true, 3.0, true},
                                           {true, TrimViewModel::minimumGap, true},
                                           {true, 0.2, false},
                                           {true, std::nullopt, false},
                                           {true, -1.0, false},
                                           {false, 3.0, false}}) {
        TrimViewModel trim;
        if (c.withStore)
            trim.setCompress(&store);
        trim.loadWithDuration(clip, c.duration);
        EXPECT_EQ(trim.canTrim(), c.canTrim) << c.duration.value_or(-99);
        // Called even where trimming is not possible: then beginTrim must leave the state alone,
        // and confirm must return false.
        trim.beginTrim();
        EXPECT_EQ(trim.trimming(), c.canTrim);
        EXPECT_EQ(trim.confirm(), c.canTrim);
    }
    // Two of the six cases can trim, and each of them stored once; the others left no call behind.
    EXPECT_EQ(store.calls.size(), 2);

    // A store that goes away (the compress view closed) ends trimming without a crash.
    auto passing = std::make_unique<RangeStore>();
    TrimViewModel trim;
    trim.setCompress(passing.get());
    trim.loadWithDuration(clip, 3.0);
    trim.beginTrim();
    // The view-model was given a bare pointer and does not own the store, so it has to notice by
    // itself that the object is gone.
    passing.reset();
    EXPECT_FALSE(trim.confirm());
    EXPECT_FALSE(trim.trimming());
}

TEST(TrimViewModel, StoredRangesAreReadAsTheyCome) {
    RangeStore store;
    struct Case {
        QVariantList stored;
        bool kept;
    };
    // A range is kept when it has exactly two values that read as numbers and run forwards from a
    // start that is not negative.
    for (const Case& c : std::vector<Case>{
             {{}, false},
             {{1.0, 2.0}, true},
             {{u"1.0"_s, u"2"_s}, true}, // numbers written as text still read
             {{2.0, 1.0}, false},        // backwards
             {{-1.0, 2.0}, false},
             {{1.0}, false},
             {{1.0, 2.0, 3.0}, false},
             {{u"soon"_s, 2.0}, false},
         }) {
        // Put straight into the map, past setTrimRange, so that the odd values reach the
        // view-model unchanged.
        store.ranges[clip] = c.stored;
        TrimViewModel trim;
        trim.setCompress(&store);
        trim.loadWithDuration(clip, 10.0);
        EXPECT_EQ(trim.hasStoredRange(), c.kept) << QVariant(c.stored).toString().toStdString();
    }

    // A stored range from a longer reading of the file is brought inside this one on trimming.
    store.ranges[clip] = {9.8, 12.0};
    TrimViewModel trim;
    trim.setCompress(&store);
    trim.loadWithDuration(clip, 10.0);
    trim.beginTrim();
    EXPECT_DOUBLE_EQ(trim.start(), 9.5);
    EXPECT_DOUBLE_EQ(trim.end(), 10.0);
}

TEST(TrimViewModel, WorksWithAStoreOfOtherButCompatibleTypes) {
    UrlRangeStore store;
    TrimViewModel trim;
    trim.setCompress(&store);
    trim.loadWithDuration(clip, 5.0);
    trim.beginTrim();
    trim.setStart(1.0);
    trim.setEnd(3.5);
    EXPECT_TRUE(trim.confirm());
    ASSERT_EQ(store.ranges.size(), 1);
    EXPECT_EQ(store.ranges.firstKey(), QUrl::fromLocalFile(clip));
    EXPECT_DOUBLE_EQ(trim.playStart(), 1.0);
    EXPECT_DOUBLE_EQ(trim.playEnd(), 3.5);

    QObject nothing; // no such methods: no range, and confirming stores nothing
    TrimViewModel bare;
    bare.setCompress(&nothing);
    bare.loadWithDuration(clip, 5.0);
    EXPECT_FALSE(bare.hasStoredRange());
    bare.beginTrim();
    EXPECT_FALSE(bare.confirm());
}

TEST(TrimViewModel, ProbesTheLengthOffTheMainThreadAndTheNewestFileWins) {
    const QString twoSeconds =
        MediaFixtures::videoClip(TestEnvironment::path(u"two.mp4"_s), 64, 48, 2.0, 10);
    const QString oneSecond =
        MediaFixtures::videoClip(TestEnvironment::path(u"one.mp4"_s), 64, 48, 1.0, 10);
    const QString broken = MediaFixtures::textFile(TestEnvironment::path(u"broken.mp4"_s));
    RangeStore store;
    TrimViewModel trim;
    trim.setCompress(&store);

    // The second load follows without an event loop run in between, so the first answer has not
    // been taken in yet. The different lengths, 2 s and 1 s, show whose answer was used.
    trim.load(twoSeconds);
    trim.load(oneSecond);
    EXPECT_TRUE(trim.probing());
    EXPECT_FALSE(trim.unreadable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trim.probing(); }, 30000));
    QTest::qWait(20); // the first probe's late answer, if any, must not land
    EXPECT_EQ(trim.path(), oneSecond);
    // A container's length need not be exactly the one asked for; 0.15 s of play still keeps it
    // well apart from the 2 s clip.
    EXPECT_NEAR(trim.duration(), 1.0, 0.15);
    EXPECT_TRUE(trim.canTrim());
    EXPECT_EQ(trim.fileUrl(), QUrl::fromLocalFile(oneSecond));

    trim.load(broken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trim.probing(); }, 30000));
    EXPECT_TRUE(trim.unreadable());
    EXPECT_FALSE(trim.canTrim());

    // An empty path starts no probe and clears the mark left by the broken file.
    trim.load(QString());
    EXPECT_FALSE(trim.probing());
    EXPECT_FALSE(trim.unreadable());
}

TEST(TrimViewModel, FramesForThePlayerlessViewAndTimeTexts) {
    TrimViewModel trim;
    EXPECT_TRUE(trim.frameSource(1.0).isEmpty());
    // The tests draw with the software scene graph, where a player's picture never shows:
    // frames from the start.
    ASSERT_FALSE(SceneGraphChoice::drawsVideo());
    trim.loadWithDuration(u"/w/a clip#1.mp4"_s, 4.0);
    EXPECT_TRUE(trim.showsFrames());
    // Under the hardware scene graph the player comes first, and a failure switches to frames.
    trim.setPlayerPictureDrawn(true);
    trim.loadWithDuration(u"/w/a clip#1.mp4"_s, 4.0);
    EXPECT_FALSE(trim.showsFrames());
    QSignalSpy switched(&trim, &TrimViewModel::showsFramesChanged);
    trim.playerFailed();
    trim.playerFailed();
    EXPECT_TRUE(trim.showsFrames());
    EXPECT_EQ(switched.count(), 1);
    const QUrl url(trim.frameSource(2.5));
    const ThumbnailRequest request = ThumbnailRequest::fromId(
        url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1), {});
    EXPECT_EQ(request.path, u"/w/a clip#1.mp4"_s);
    EXPECT_EQ(request.seconds, 2.5);
    trim.loadWithDuration(u"/w/next.mp4"_s, 4.0);
    EXPECT_FALSE(trim.showsFrames()); // each file gets the player again

    struct Case {
        double seconds;
        QString text;
    };
    for (const Case& c : std::vector<Case>{{0, u"0:00.0"_s},
                                           {1.25, u"0:01.2"_s},
                                           {59.96, u"0:59.9"_s},
                                           {65.2, u"1:05.2"_s},
                                           {3725.5, u"1:02:05.5"_s},
                                           {-4, u"0:00.0"_s},
                                           {std::nan(""), u"0:00.0"_s}})
        EXPECT_EQ(TrimViewModel::timeText(c.seconds), c.text) << c.seconds;
}

#include "TrimViewModelTest.moc"
