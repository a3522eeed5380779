// Watching in turn: a process starts watching at once when nobody else watches, and otherwise
// says who does and starts when that one lets go. A second WatchLock on the same file stands for
// the other process (each opens the file on its own).
#include "automation/WatchTurn.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

TEST(WatchTurn, AFreeTurnStartsWatchingAtOnceWithoutAWord) {
    int starts = 0;
    WatchTurn turn([&] { ++starts; });
    QSignalSpy told(&turn, &WatchTurn::told);
    turn.begin();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(turn.isWatching());
    EXPECT_EQ(told.count(), 0);
    turn.begin(); // begun already
    EXPECT_EQ(starts, 1);

    WatchLock other;
    EXPECT_FALSE(other.tryTake());
    turn.end();
    EXPECT_FALSE(turn.isWatching());
    EXPECT_TRUE(other.tryTake());
}

TEST(WatchTurn, WhileAnotherWatchesItSaysWhoAndStartsWhenThatOneLetsGo) {
    WatchLock other;
    ASSERT_TRUE(other.tryTake());
    int starts = 0;
    WatchTurn turn([&] { ++starts; });
    QSignalSpy told(&turn, &WatchTurn::told);
    turn.begin();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(turn.isWatching());
    EXPECT_TRUE(turn.isWaiting());
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(),
              u"Another Ovalith process (PID %1) is watching the folders; waiting to take over "
              u"when it ends."_s.arg(::getpid()));

    other.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts > 0; }, 10'000));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(turn.isWatching());
    ASSERT_EQ(told.count(), 2);
    EXPECT_EQ(told.at(1).at(0).toString(),
              u"The other watcher has ended; this process watches the folders now."_s);
    EXPECT_FALSE(other.tryTake());
}
