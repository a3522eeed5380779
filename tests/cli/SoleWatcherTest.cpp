// Two real `ovalith watch` processes on one folder: only one of them watches, so a new file is
// compressed once, and the other takes over when the first dies, even by SIGKILL.
#include "support/FolderArrivals.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

using FolderArrivals::moveIn;
using FolderArrivals::visibleFiles;

TEST(SoleWatcher, OneOfTwoWatchersCompressesANewFileAndTheOtherTakesOverWhenItIsKilled) {
    const QString watched = TestEnvironment::path(u"watched"_s);
    QDir().mkpath(watched);
    QProcess add;
    add.start(TestEnvironment::buildDir() + u"/ovalith"_s, {u"watch"_s, u"--add"_s, watched});
    ASSERT_TRUE(add.waitForFinished(60'000));
    ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();

    RunningProgram first({u"watch"_s});
    ASSERT_TRUE(first.errorsSay(u"Watching "_s + watched)) << first.err().toStdString();
    RunningProgram second({u"watch"_s});
    ASSERT_TRUE(second.errorsSay(u"waiting to take over when it ends"_s))
        << second.err().toStdString();
    EXPECT_TRUE(second.err().contains(u"(PID %1)"_s.arg(first.pid())))
        << second.err().toStdString();
    EXPECT_FALSE(second.err().contains(u"Watching "_s)) << second.err().toStdString();

    const QString one = moveIn(watched, u"one.png"_s);
    ASSERT_TRUE(first.printsResults(1)) << first.err().toStdString();
    EXPECT_TRUE(first.resultLines().first().startsWith(u"OK "_s + one + u" -> "_s))
        << first.out().toStdString();
    EXPECT_EQ(visibleFiles(watched).size(), 2) << visibleFiles(watched).join(u' ').toStdString();

    ASSERT_TRUE(first.endBy(SIGKILL)); // no chance to let go itself
    ASSERT_TRUE(second.errorsSay(u"Watching "_s + watched)) << second.err().toStdString();
    EXPECT_TRUE(second.err().contains(u"this process watches the folders now"_s))
        << second.err().toStdString();

    // The file and result there when it took over are not compressed again; the next file is.
    const QString two = moveIn(watched, u"two.png"_s);
    ASSERT_TRUE(second.printsResults(1)) << second.err().toStdString();
    const QStringList lines = second.resultLines();
    ASSERT_EQ(lines.size(), 1) << second.out().toStdString();
    EXPECT_TRUE(lines.first().startsWith(u"OK "_s + two + u" -> "_s)) << second.out().toStdString();
    EXPECT_EQ(first.resultLines().size(), 1) << first.out().toStdString();
    EXPECT_EQ(visibleFiles(watched).size(), 4) << visibleFiles(watched).join(u' ').toStdString();
}
