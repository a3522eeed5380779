#include "automation/FolderMonitor.h"
#include "QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Time for inotify and the monitor thread to show something that should not happen, where
// nothing else can show that it has not (a cancelled monitor).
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
    // Reports come as soon as a file is closed: the quiet period has tests of its own.
    void start(FolderMonitor& monitor, int quietMs = 0) {
        monitor.setQuietPeriod(quietMs);
        monitor.fetchFileList();
        monitor.startMonitoring(reports.callback());
        ASSERT_TRUE(monitor.isMonitoring());
    }
    QString in(const QString& name) const { return folder + u'/' + name; }
    // Waits until the monitor of `watched` has looked at everything done there so far: the
    // kernel tells of changes in the order they were made, and the monitor reports in that
    // order, so a marker file made now is reported after anything they would bring. The
    // marker is then taken out of the reports.
    bool seenAll(QString watched = {}) {
        if (watched.isEmpty())
            watched = folder;
        const QString marker = watched + u"/seen %1.mov"_s.arg(++m_markers);
        touch(marker);
        const bool seen =
            QTest::qWaitFor([&] { return reports.snapshot().contains(marker); }, 5000);
        QMutexLocker lock(&reports.mutex);
        reports.paths.removeAll(marker);
        return seen;
    }

    QString folder = TestEnvironment::path(u"watched"_s);
    Reports reports;

private:
    int m_markers = 0;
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
    ASSERT_TRUE(seenAll());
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

TEST_F(FolderMonitorTest, ANameTakenByARenameIsReportedAndADeletionIsNot) {
    touch(in(u"a.mov"_s));
    touch(in(u"gone.mov"_s));
    FolderMonitor monitor(folder);
    start(monitor);
    // Whether the renamed file is new to its folder is for the watcher to judge.
    ASSERT_TRUE(QFile::rename(in(u"a.mov"_s), in(u"b.mov"_s)));
    ASSERT_TRUE(reports.waitForCount(1));
    ASSERT_TRUE(QFile::remove(in(u"gone.mov"_s)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.stats().changes >= 2; }, 5000));
    ASSERT_TRUE(seenAll());
    EXPECT_EQ(reports.snapshot(), QStringList{in(u"b.mov"_s)});
    touch(in(u"c.mov"_s));
    ASSERT_TRUE(reports.waitForCount(2));
    ASSERT_TRUE(seenAll());
    EXPECT_EQ(reports.snapshot(), (QStringList{in(u"b.mov"_s), in(u"c.mov"_s)}));
}

TEST_F(FolderMonitorTest, FilesArrivingTheUsualWaysAreReportedUnderTheirFinalNames) {
    const QString staging = TestEnvironment::path(u"staging"_s);
    QDir().mkpath(staging);
    touch(in(u"e.png"_s), ""); // a browser's empty placeholder, there before the download ends
    FolderMonitor monitor(folder);
    start(monitor);
    // Written under a temporary name, then renamed into place.
    touch(in(u"a.png.part"_s), "aaaa");
    ASSERT_TRUE(QFile::rename(in(u"a.png.part"_s), in(u"a.png"_s)));
    // rsync: a hidden temporary name.
    touch(in(u".b.png.AbCd12"_s), "bbbb");
    ASSERT_TRUE(QFile::rename(in(u".b.png.AbCd12"_s), in(u"b.png"_s)));
    // Moved in from another folder.
    touch(staging + u"/c.png"_s, "cccc");
    ASSERT_TRUE(QFile::rename(staging + u"/c.png"_s, in(u"c.png"_s)));
    // The download takes the placeholder's name by a rename over it.
    touch(in(u"e.png.part"_s), "eeee");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reports.snapshot().contains(in(u"e.png.part"_s)); }, 5000));
    ASSERT_TRUE(::rename(QFile::encodeName(in(u"e.png.part"_s)).constData(),
                         QFile::encodeName(in(u"e.png"_s)).constData()) == 0);
    for (const char* name : {"a.png", "b.png", "c.png", "e.png"})
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return reports.snapshot().contains(in(QString::fromLatin1(name))); }, 5000))
            << name;
    ASSERT_TRUE(seenAll());
    const QStringList reported = reports.snapshot();
    for (const char* name : {"a.png", "b.png", "c.png", "e.png"})
        EXPECT_EQ(reported.count(in(QString::fromLatin1(name))), 1) << name;
}

namespace {

// A clock the test moves by hand.
struct TestClock {
    std::atomic<qint64> now = 1000000;
    FolderMonitor::Clock clock() {
        return [this] {
            return now.load();
        };
    }
};

// Waits until the monitor has finished a pass that began after this call: it has read every event
// of what was done before and looked at the waiting files by the clock as it stands.
void lookAgain(FolderMonitor& monitor) {
    const quint64 ticket = monitor.recheck();
    ASSERT_GT(ticket, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.stats().rechecksAnswered >= ticket; }, 5000));
}

// Waits until the monitor has noticed something just done on its own, then until it has read all
// of it (a write and the close after it may arrive in two wake-ups).
void waitForEvents(FolderMonitor& monitor, quint64 before) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.stats().events > before; }, 5000));
    lookAgain(monitor);
}

} // namespace

TEST_F(FolderMonitorTest, AWriterThatPausesIsReportedOnlyAfterClosingAndAQuietPeriod) {
    TestClock clock;
    FolderMonitor monitor(folder);
    monitor.setClock(clock.clock());
    start(monitor, 2000);

    QFile copy(in(u"big.mov"_s));
    quint64 events = monitor.stats().events;
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    waitForEvents(monitor, events);
    events = monitor.stats().events;
    copy.write(QByteArray(4000, 'v'));
    copy.flush();
    waitForEvents(monitor, events);
    // The copy pauses far longer than the quiet period, holding the file open.
    clock.now += 60000;
    lookAgain(monitor);
    lookAgain(monitor);
    EXPECT_TRUE(reports.snapshot().isEmpty());
    EXPECT_EQ(monitor.stats().waiting, 1u);

    events = monitor.stats().events;
    copy.write(QByteArray(4000, 'v'));
    copy.close();
    waitForEvents(monitor, events);
    clock.now += 1999; // closed, but not quiet for long enough yet
    lookAgain(monitor);
    EXPECT_TRUE(reports.snapshot().isEmpty());

    clock.now += 1;
    lookAgain(monitor);
    ASSERT_TRUE(reports.waitForCount(1));
    EXPECT_EQ(reports.snapshot(), QStringList{in(u"big.mov"_s)});
    EXPECT_EQ(QFileInfo(in(u"big.mov"_s)).size(), 8000);
    EXPECT_EQ(monitor.stats().waiting, 0u);
}

TEST_F(FolderMonitorTest, AFileWithNoWriterSettlesAfterTheQuietPeriodEvenWithoutACloseEvent) {
    // A hard link appears without anyone opening it: only the kernel can tell nobody writes it.
    const QString source = TestEnvironment::path(u"source.mov"_s);
    touch(source, "data");
    TestClock clock;
    FolderMonitor monitor(folder);
    monitor.setClock(clock.clock());
    start(monitor, 2000);
    const quint64 events = monitor.stats().events;
    ASSERT_EQ(::link(QFile::encodeName(source).constData(),
                     QFile::encodeName(in(u"linked.mov"_s)).constData()),
              0);
    waitForEvents(monitor, events);
    lookAgain(monitor);
    EXPECT_TRUE(reports.snapshot().isEmpty());
    clock.now += 2000;
    lookAgain(monitor);
    ASSERT_TRUE(reports.waitForCount(1));
    EXPECT_EQ(reports.snapshot(), QStringList{in(u"linked.mov"_s)});
}

TEST(FolderMonitorRuleTest, EveryNameThatAppearsIsNew) {
    using E = FolderListing::Entry;
    const auto run = [](QList<E> last, QList<E> now) {
        QHash<QByteArray, quint64> known;
        for (const E& entry : last)
            known.insert(entry.name, entry.inode);
        return FolderMonitor::newEntries(known, now);
    };
    using L = QList<QByteArray>;
    // Two added in one change: both, in listing order.
    EXPECT_EQ(run({{"a", 1}}, {{"c", 3}, {"a", 1}, {"b", 2}}), (L{"c", "b"}));
    // One removed and an unrelated one added in the same change: the added one.
    EXPECT_EQ(run({{"a", 1}, {"b", 2}}, {{"a", 1}, {"z", 3}}), L{"z"});
    // A rename and a finished download: the new name.
    EXPECT_EQ(run({{"a.part", 1}}, {{"a.mov", 1}}), L{"a.mov"});
    EXPECT_EQ(run({{"x", 1}, {"clip.mp4.crdownload", 2}}, {{"x", 1}, {"clip.mp4", 2}}),
              L{"clip.mp4"});
    // A rename over an existing name: the name now leads to another file.
    EXPECT_EQ(run({{"e.png", 1}, {"e.png.part", 2}}, {{"e.png", 2}}), L{"e.png"});
    // A deletion has nothing to report; a name seen before with the same file neither.
    EXPECT_EQ(run({{"a", 1}, {"b", 2}}, {{"a", 1}}), L{});
    EXPECT_EQ(run({{"a", 1}}, {{"a", 1}}), L{});
    EXPECT_EQ(run({}, {{".hidden", 1}}), L{".hidden"});
}

TEST_F(FolderMonitorTest, FailuresAreDiagnosticLines) {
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

    EXPECT_TRUE(output.contains(u"Cannot watch "_s + TestEnvironment::path(u"no-such-folder"_s) +
                                u": the folder does not exist.\n"_s))
        << output.toStdString();
    if (!unreadable)
        GTEST_SKIP() << "running as a user who can read any folder";
    EXPECT_TRUE(reports.snapshot().isEmpty());
    EXPECT_TRUE(output.contains(u"Failed to fetch file list of "_s + in(u"locked"_s) +
                                u": Permission denied\n"_s))
        << output.toStdString();
    EXPECT_TRUE(output.contains(u"Error listing directory contents of "_s + in(u"locked"_s) +
                                u": Permission denied\n"_s))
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
    ASSERT_TRUE(seenAll());
    ASSERT_TRUE(seenAll(other));
    EXPECT_EQ(reports.snapshot().size(), 100);
    EXPECT_EQ(reports.threads.size(), 2u);
    first.cancel();
    touch(in(u"late.mov"_s));
    QTest::qWait(quietMs);
    EXPECT_EQ(reports.snapshot().size(), 100); // a cancelled monitor reports nothing more
}

TEST_F(FolderMonitorTest, AFolderThatGoesAwaySaysSoAndNamesIt) {
    const QString moved = TestEnvironment::path(u"moved"_s);
    const QString other = TestEnvironment::path(u"other"_s);
    QDir().mkpath(other);
    QStringList lines;
    QMutex linesMutex;
    const auto collect = [&](const QString& line) {
        QMutexLocker lock(&linesMutex);
        lines.append(line);
    };
    const auto collected = [&] {
        QMutexLocker lock(&linesMutex);
        return QStringList(lines.cbegin(), lines.cend());
    };
    FolderMonitor deleted(folder);
    FolderMonitor renamed(other);
    deleted.setProblemHandler(collect);
    renamed.setProblemHandler(collect);
    start(deleted);
    start(renamed);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::rename(other, moved));
    ASSERT_TRUE(QTest::qWaitFor([&] { return collected().size() >= 2; }, 5000));
    EXPECT_TRUE(
        collected().contains(u"Stopped watching "_s + folder + u": the folder was deleted."_s))
        << collected().join(u'\n').toStdString();
    EXPECT_TRUE(collected().contains(u"Stopped watching "_s + other +
                                     u": the folder was moved or renamed."_s))
        << collected().join(u'\n').toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !deleted.isMonitoring() && !renamed.isMonitoring(); }, 5000));
    EXPECT_TRUE(reports.snapshot().isEmpty());
}

TEST_F(FolderMonitorTest, ANameThatIsNotUtf8GivesALineAndNoReport) {
    QStringList lines;
    QMutex linesMutex;
    FolderMonitor monitor(folder);
    monitor.setProblemHandler([&](const QString& line) {
        QMutexLocker lock(&linesMutex);
        lines.append(line);
    });
    start(monitor);
    const QByteArray raw = QFile::encodeName(folder) + "/caf\xe9.png";
    std::FILE* file = std::fopen(raw.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    touch(in(u"plain.png"_s));
    ASSERT_TRUE(reports.waitForCount(1));
    ASSERT_TRUE(seenAll());
    monitor.cancel();
    ::unlink(raw.constData()); // Qt's clean-up cannot name it
    EXPECT_EQ(reports.snapshot(), QStringList{in(u"plain.png"_s)});
    QMutexLocker lock(&linesMutex);
    EXPECT_EQ(lines, QStringList{u"Skipped "_s + folder +
                                 u"/caf\\xe9.png: the file name is not valid UTF-8 and cannot be "
                                 u"processed."_s});
}
