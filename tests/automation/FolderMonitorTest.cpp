#include "automation/FolderMonitor.h"
#include "QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Time for inotify and the monitor thread to show something that should not happen.
constexpr int quietMs = 150;

void touch(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
    file.write(content);
}

struct Reports {
    QMutex mutex;
    QStringList paths;
    std::set<Qt::HANDLE> threads;

    FolderMonitor::Callback callback() {
        return [this](const QString& path) {
            QMutexLocker lock(&mutex);
            paths.append(path);
            threads.insert(QThread::currentThreadId());
        };
    }
    // A copy that shares no list buffer with the one the monitor thread appends to.
    QStringList snapshot() {
        QMutexLocker lock(&mutex);
        return QStringList(paths.cbegin(), paths.cend());
    }
    bool waitForCount(int count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return snapshot().size() >= count; }, timeoutMs);
    }
};

class FolderMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(folder); }
    void start(FolderMonitor& monitor) {
        monitor.fetchFileList();
        monitor.startMonitoring(reports.callback());
        ASSERT_TRUE(monitor.isMonitoring());
    }
    QString in(const QString& name) const { return folder + u'/' + name; }

    QString folder = TestEnvironment::path(u"watched"_s);
    Reports reports;
};

} // namespace

TEST_F(FolderMonitorTest, NewFileIsReportedOnceAndExistingFilesNever) {
    touch(in(u"old.mov"_s));
    touch(in(u".hidden"_s));
    FolderMonitor monitor(folder);
    start(monitor);

    touch(in(u"new.mov"_s));
    ASSERT_TRUE(reports.waitForCount(1));
    touch(in(u"new.mov"_s), "more"); // content changes are no entry changes
    QDir(folder).mkdir(u"sub"_s);
    ASSERT_TRUE(reports.waitForCount(2));
    touch(in(u"sub/inner.mov"_s)); // nor are changes inside a subfolder
    QTest::qWait(quietMs);
    EXPECT_EQ(reports.snapshot(), (QStringList{in(u"new.mov"_s), in(u"sub"_s)}));
    EXPECT_GE(monitor.stats().changes, 2u);
}

TEST_F(FolderMonitorTest, DownloadIsReportedAgainWhenItTakesItsFinalName) {
    FolderMonitor monitor(folder);
    start(monitor);
    touch(in(u"clip.mp4.crdownload"_s));
    ASSERT_TRUE(reports.waitForCount(1));
    ASSERT_TRUE(QFile::rename(in(u"clip.mp4.crdownload"_s), in(u"clip.mp4"_s)));
    ASSERT_TRUE(reports.waitForCount(2));
    EXPECT_EQ(reports.snapshot(), (QStringList{in(u"clip.mp4.crdownload"_s), in(u"clip.mp4"_s)}));
}

TEST_F(FolderMonitorTest, RenameAndDeleteReportNothing) {
    touch(in(u"a.mov"_s));
    touch(in(u"gone.mov"_s));
    FolderMonitor monitor(folder);
    start(monitor);
    // Separate changes: a rename and a deletion seen together change the count, and then the
    // renamed entry is new.
    ASSERT_TRUE(QFile::rename(in(u"a.mov"_s), in(u"b.mov"_s)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.stats().changes >= 1; }, 5000));
    ASSERT_TRUE(QFile::remove(in(u"gone.mov"_s)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.stats().changes >= 2; }, 5000));
    QTest::qWait(quietMs);
    EXPECT_TRUE(reports.snapshot().isEmpty());
    // The renamed entry is known now: a later change does not report it.
    touch(in(u"c.mov"_s));
    ASSERT_TRUE(reports.waitForCount(1));
    QTest::qWait(quietMs);
    EXPECT_EQ(reports.snapshot(), QStringList{in(u"c.mov"_s)});
}

TEST(FolderMonitorRuleTest, ChangeCountsByEntryCountOrFinishedDownload) {
    const auto run = [](QList<QByteArray> last, QList<QByteArray> now) {
        const QSet<QByteArray> lastSet(last.cbegin(), last.cend());
        const QSet<QByteArray> nowSet(now.cbegin(), now.cend());
        return FolderMonitor::newEntries(lastSet, last.size(), now, nowSet);
    };
    using L = QList<QByteArray>;
    // Two added in one change: both, in listing order.
    EXPECT_EQ(run({"a"}, {"c", "a", "b"}), (L{"c", "b"}));
    // One removed and an unrelated one added: the count is unchanged, nothing counts.
    EXPECT_EQ(run({"a", "b"}, {"a", "z"}), L{});
    // A plain rename does not count; a finished download does.
    EXPECT_EQ(run({"a.mov"}, {"b.mov"}), L{});
    EXPECT_EQ(run({"x", "clip.mp4.crdownload"}, {"x", "clip.mp4"}), L{"clip.mp4"});
    EXPECT_EQ(run({"clip.mp4.crdownload"}, {"clip.mp4.crdownload", "clip.mp4"}), L{"clip.mp4"});
    // A deletion counts but has nothing to report.
    EXPECT_EQ(run({"a", "b"}, {"a"}), L{});
    EXPECT_EQ(run({}, {".hidden"}), L{".hidden"});
}

TEST_F(FolderMonitorTest, FailuresAreTheThreeDiagnosticLines) {
    testing::internal::CaptureStdout();
    {
        FolderMonitor missing(TestEnvironment::path(u"no-such-folder"_s));
        missing.fetchFileList();
        missing.startMonitoring(reports.callback());
        EXPECT_FALSE(missing.isMonitoring());
    }
    QDir().mkpath(in(u"locked"_s));
    QFile::setPermissions(in(u"locked"_s), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const bool unreadable = !QDir(in(u"locked"_s)).isReadable();
    FolderMonitor locked(in(u"locked"_s));
    locked.fetchFileList();
    QFile::setPermissions(in(u"locked"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    locked.startMonitoring(reports.callback());
    QFile::setPermissions(in(u"locked"_s), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    touch(in(u"locked/new.mov"_s));
    QTest::qWait(quietMs);
    locked.cancel();
    QFile::setPermissions(in(u"locked"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString output = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_TRUE(output.contains(u"Unable to open file descriptor.\n"_s)) << output.toStdString();
    if (!unreadable)
        GTEST_SKIP() << "running as a user who can read any folder";
    EXPECT_TRUE(reports.snapshot().isEmpty());
    EXPECT_TRUE(output.contains(u"Failed to fetch file list: Permission denied\n"_s))
        << output.toStdString();
    EXPECT_TRUE(output.contains(u"Error listing directory contents: Permission denied\n"_s))
        << output.toStdString();
}

TEST_F(FolderMonitorTest, TwoFoldersReportInParallelFromTheirOwnThreads) {
    const QString other = TestEnvironment::path(u"other"_s);
    QDir().mkpath(other);
    FolderMonitor first(folder);
    FolderMonitor second(other);
    start(first);
    start(second);
    std::thread a([&] {
        for (int i = 0; i < 50; ++i)
            touch(in(u"a%1.mov"_s.arg(i)));
    });
    std::thread b([&] {
        for (int i = 0; i < 50; ++i)
            touch(other + u"/b%1.mov"_s.arg(i));
    });
    a.join();
    b.join();
    ASSERT_TRUE(reports.waitForCount(100));
    QTest::qWait(quietMs);
    EXPECT_EQ(reports.snapshot().size(), 100);
    EXPECT_EQ(reports.threads.size(), 2u);
    first.cancel();
    touch(in(u"late.mov"_s));
    QTest::qWait(quietMs);
    EXPECT_EQ(reports.snapshot().size(), 100); // a cancelled monitor reports nothing more
}
