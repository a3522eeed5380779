// The turn to watch the stored folders: one holder at a time, the next one told when it is
// free. Each WatchLock opens the file on its own, so two in one process stand for two processes
// (the kernel's release at a holder's death is seen with real processes in the cli tests).
#include "platform/WatchLock.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QFile::Permissions permissionBits(const QString& path) {
    // Qt reports the owner's bits twice (as owner and as user); compare the owner's only.
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

} // namespace

TEST(WatchLock, LivesInTheUsersRuntimeFolder) {
    EXPECT_EQ(WatchLock::defaultPath(),
              TestEnvironment::runtimeFolder() + u"/ovalith/watch.lock"_s);
    WatchLock lock;
    ASSERT_TRUE(lock.tryTake());
    EXPECT_TRUE(lock.problem().isEmpty()) << lock.problem().toStdString();
    EXPECT_EQ(permissionBits(TestEnvironment::runtimeFolder() + u"/ovalith"_s), ownerOnly);
}

TEST(WatchLock, WithoutARuntimeFolderItLivesInAPrivateFolderOfTheTemporaryFolder) {
    unsetenv("XDG_RUNTIME_DIR"); // as in a session without one (the next test sets its own)
    const QString path = WatchLock::defaultPath();
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + u'/')) << path.toStdString();
    WatchLock first;
    WatchLock second;
    ASSERT_TRUE(first.tryTake());
    EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
    EXPECT_FALSE(second.tryTake());
    EXPECT_EQ(permissionBits(QFileInfo(path).absolutePath()), ownerOnly);
}

TEST(WatchLock, OneHolderAtATimeAndTheWaitingOneIsToldWhenItsTurnComes) {
    WatchLock first;
    WatchLock second;
    ASSERT_TRUE(first.tryTake());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(second.tryTake());
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.holderPid(), qint64(::getpid())); // the holder is named

    QSignalSpy taken(&second, &WatchLock::taken);
    second.waitForTurn();
    EXPECT_TRUE(second.isWaiting());
    EXPECT_EQ(taken.count(), 0);
    first.release();
    ASSERT_TRUE(taken.wait(10'000));
    EXPECT_EQ(taken.count(), 1);
    EXPECT_TRUE(second.isHeld());
    EXPECT_FALSE(second.isWaiting());
    EXPECT_FALSE(first.tryTake()); // now the first one waits
}

TEST(WatchLock, AFreeTurnIsTakenAtOnceAndEndsWithItsHolder) {
    auto first = std::make_unique<WatchLock>();
    QSignalSpy taken(first.get(), &WatchLock::taken);
    first->waitForTurn();
    EXPECT_EQ(taken.count(), 1); // nobody held it: no wait
    EXPECT_FALSE(first->isWaiting());
    WatchLock second;
    EXPECT_FALSE(second.tryTake());
    first.reset(); // a holder that goes away lets go
    EXPECT_TRUE(second.tryTake());
}

TEST(WatchLock, WhereNoLockCanBeMadeTheProcessWatchesAndSaysWhy) {
    // The runtime folder's place is taken by a file: no folder, no lock, nobody to agree with.
    const QString blocked = TestEnvironment::path(u"not-a-folder"_s);
    QDir().mkpath(TestEnvironment::path(QString()));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    WatchLock lock(blocked + u"/ovalith/watch.lock"_s);
    EXPECT_TRUE(lock.tryTake());
    EXPECT_TRUE(lock.isHeld());
    EXPECT_TRUE(lock.problem().contains(blocked)) << lock.problem().toStdString();
    EXPECT_EQ(lock.holderPid(), 0);
}
