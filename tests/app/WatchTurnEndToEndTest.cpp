// The desktop application and `ovalith watch`, both real, for one user: the application does not
// watch while the command does, says so, and takes over when the command ends.
#include "automation/WatchSetting.h"
#include "platform/WatchLock.h"
#include "settings/Preferences.h"
#include "support/FolderArrivals.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

using FolderArrivals::moveIn;
using FolderArrivals::visibleFiles;

TEST(WatchTurnEndToEnd, TheApplicationWaitsWhileTheCommandWatchesAndTakesOverAfterIt) {
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    ASSERT_FALSE(pngquant.isEmpty()) << "pngquant is not installed (scripts/setup installs it)";
    const QString watched = TestEnvironment::path(u"watched"_s);
    QDir().mkpath(watched);
    // The programs below are separate processes and learn of this folder and these preferences
    // only through what is stored, so all of it is written before the first one starts.
    ASSERT_TRUE(WatchSettings::addFolder(watched));
    prefs::shouldShowOnboardingV2.write(false);
    prefs::installer::pngquantPath.write(pngquant);

    // The command goes first, and its message is awaited, so the application finds the folders
    // already taken. Started together, either could become the watcher.
    RunningProgram command({u"watch"_s});
    ASSERT_TRUE(command.errorsSay(u"Watching "_s + watched)) << command.err().toStdString();
    // The application without a display of its own (the test's QT_QPA_PLATFORM is offscreen).
    RunningProgram application({});
    // The PID in the expected text ties the wait to this very command.
    ASSERT_TRUE(application.errorsSay(
        u"(PID %1) is watching the folders; waiting to take over"_s.arg(command.pid())))
        << application.err().toStdString();

    // One picture in makes two visible files: the picture itself and its result.
    moveIn(watched, u"one.png"_s);
    ASSERT_TRUE(command.printsResults(1)) << command.err().toStdString();
    EXPECT_EQ(visibleFiles(watched).size(), 2) << visibleFiles(watched).join(u' ').toStdString();

    // Waiting to watch, the application still compresses what an ovalith:// link asks for.
    const QString elsewhere = TestEnvironment::path(u"elsewhere"_s);
    // This folder is never added to the watched ones, so a second file in it comes from the link,
    // not from watching.
    QDir().mkpath(elsewhere);
    const QString opened = moveIn(elsewhere, u"opened.png"_s);
    RunningProgram link({u"ovalith://open?path="_s + opened});
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleFiles(elsewhere).size() >= 2; }, 60'000))
        << "the waiting application compressed nothing: " << application.err().toStdString();

    // The takeover message is awaited before the next picture arrives, so that picture tests the
    // application's watching and not the gap between two watchers.
    ASSERT_TRUE(command.endBy(SIGTERM));
    ASSERT_TRUE(application.errorsSay(u"this process watches the folders now"_s))
        << application.err().toStdString();
    moveIn(watched, u"two.png"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleFiles(watched).size() >= 4; }, 60'000))
        << "the application compressed nothing: " << application.err().toStdString();
    // The wait above accepts four or more, so the exact count is checked here: two files from each
    // picture. Had the takeover compressed the first pair again into new files, there would be
    // more.
    const QStringList files = visibleFiles(watched);
    EXPECT_EQ(files.size(), 4) << files.join(u' ').toStdString();
    EXPECT_EQ(files.filter(u"two"_s).size(), 2) << files.join(u' ').toStdString();
    EXPECT_TRUE(application.isRunning());
}

TEST(WatchTurnEndToEnd, TheWatchingApplicationFollowsAFolderTheCommandLineAdds) {
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    ASSERT_FALSE(pngquant.isEmpty()) << "pngquant is not installed";
    const QString added = TestEnvironment::path(u"added"_s);
    QDir().mkpath(added);
    prefs::shouldShowOnboardingV2.write(false);
    prefs::installer::pngquantPath.write(pngquant);

    // No folder is registered before this start; the application has to pick up the later one
    // while running.
    RunningProgram application({});
    // The lock names its holder.
    const auto holder = [] {
        // A lock file that cannot be opened, or holds no number, gives 0, which matches no running
        // program's PID, so the wait below goes on.
        QFile lock(WatchLock::defaultPath());
        return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toLongLong() : 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder() == application.pid(); }, 60'000))
        << "the application did not become the watcher: " << application.err().toStdString();

    // Adding only once the application holds the lock keeps it from simply reading the folder at
    // startup.
    RunningProgram add({u"watch"_s, u"--add"_s, added});
    ASSERT_TRUE(application.errorsSay(u"Watching "_s + added))
        << application.err().toStdString() << add.err().toStdString();
    moveIn(added, u"two.png"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleFiles(added).size() >= 2; }, 60'000))
        << "the application compressed nothing: " << application.err().toStdString();
    // Both the picture and its result carry "two" in their names.
    EXPECT_EQ(visibleFiles(added).filter(u"two"_s).size(), 2)
        << visibleFiles(added).join(u' ').toStdString();
}
