// Signals to a real `ovalith compress` while its ffmpeg works: the run stops as it does on
// SIGINT, and no tool runs on without it, whatever ended it.
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A clip that takes ffmpeg a few seconds to compress at the highest quality, made quickly.
QString slowClip(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=s=640x360:r=30:d=40"_s,
                               u"-c:v"_s, u"mjpeg"_s, u"-q:v"_s, u"20"_s, path}));
    return path;
}

// The child of `parent` named `name`, if it has one.
std::optional<qint64> childNamed(qint64 parent, const QByteArray& name) {
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == name && fields.value(1).toLongLong() == parent)
            return pid;
    }
    return std::nullopt;
}

// Whether a process still runs (a zombie has ended).
bool runs(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Waits up to `seconds` for `done`.
template <typename Done> bool waitFor(Done done, int seconds = 120) {
    return QTest::qWaitFor(done, seconds * 1000);
}

QStringList stagingFolders(const QString& folder) {
    return QDir(folder).entryList({u".ovalith-*"_s}, QDir::Dirs | QDir::Hidden);
}

// Starts the compress of `clip` (removal on) and returns once its ffmpeg is at work.
qint64 startCompress(QProcess& run, const QString& clip) {
    // As from a terminal: hang-ups and broken pipes at their defaults.
    run.setChildProcessModifier([] {
        std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
    });
    run.start(TestEnvironment::buildDir() + u"/ovalith"_s,
              {u"compress"_s, u"--set"_s, u"removeFileAfterCompress=true"_s, u"--set"_s,
               u"videoQuality=Highest"_s, u"--set"_s, u"outputFormat=mp4"_s, clip});
    EXPECT_TRUE(run.waitForStarted());
    std::optional<qint64> ffmpeg;
    EXPECT_TRUE(waitFor([&] {
        ffmpeg = childNamed(run.processId(), "ffmpeg");
        return ffmpeg || run.state() != QProcess::Running;
    }));
    EXPECT_TRUE(ffmpeg) << run.readAllStandardError().toStdString();
    return ffmpeg.value_or(-1);
}

} // namespace

TEST(Signals, HangUpBrokenPipeAndTerminateStopTheRunAsAnInterruptDoes) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString clip = slowClip(folder + u"/clip.avi"_s);
    const struct {
        const char* name;
        int signal;
    } cases[] = {
        {"SIGHUP", SIGHUP}, {"SIGPIPE", SIGPIPE}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess run;
        const qint64 ffmpeg = startCompress(run, clip);
        ASSERT_GT(ffmpeg, 0);
        ::kill(pid_t(run.processId()), c.signal);
        ASSERT_TRUE(run.waitForFinished(120'000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_TRUE(out.contains(u"FAILED "_s + clip + u": Compression stopped"_s))
            << out.toStdString();
        EXPECT_FALSE(runs(ffmpeg));
        EXPECT_TRUE(QFileInfo::exists(clip));
        EXPECT_TRUE(TestEnvironment::trashedNames().isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"clip.avi"_s});
    }
}

// SIGKILL cannot be caught: the tool dies with its parent, and the staging folder the killed
// run left (with a half-written result) is recognised and removed by the next run there.
TEST(Signals, AfterAKillTheToolDiesAndTheNextRunRemovesTheLeftoverStagingFolder) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString clip = slowClip(folder + u"/clip.avi"_s);
    QProcess run;
    const qint64 ffmpeg = startCompress(run, clip);
    ASSERT_GT(ffmpeg, 0);
    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(120'000));
    EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
    const bool toolEnded = waitFor([&] { return !runs(ffmpeg); });
    EXPECT_TRUE(toolEnded) << "ffmpeg runs on after its parent was killed";
    if (!toolEnded)
        ::kill(pid_t(ffmpeg), SIGKILL);
    EXPECT_TRUE(QFileInfo::exists(clip));
    ASSERT_EQ(stagingFolders(folder).size(), 1); // what the killed run left

    // A folder of a run that still goes is not touched.
    QDir().mkpath(folder + u"/.ovalith-live00"_s);
    QFile live(folder + u"/.ovalith-live00/.owner"_s);
    ASSERT_TRUE(live.open(QIODevice::WriteOnly));
    QFile self(u"/proc/self/stat"_s);
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray selfStat = self.readAll();
    live.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
               selfStat.mid(selfStat.lastIndexOf(')') + 2).split(' ').value(19) + '\n');
    live.close();

    const QString image = MediaFixtures::image(folder + u"/photo.png"_s, 32, 24);
    QProcess next;
    next.start(TestEnvironment::buildDir() + u"/ovalith"_s,
               {u"compress"_s, u"--set"_s, u"outputImageFormat=jpg"_s, image});
    ASSERT_TRUE(next.waitForFinished(120'000));
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardOutput().toStdString();
    EXPECT_EQ(stagingFolders(folder), QStringList{u".ovalith-live00"_s});
}

// SIGTERM to `ovalith watch` during a batch left the queued files uncompressed without a word:
// each is now listed as not compressed, as `open` lists them.
TEST(Signals, StoppingWatchDuringABatchListsTheFilesLeftUncompressed) {
    const QString watched = TestEnvironment::path(u"watched"_s);
    QDir().mkpath(watched);
    const QString ovalith = TestEnvironment::buildDir() + u"/ovalith"_s;
    QProcess add;
    add.start(ovalith, {u"watch"_s, u"--add"_s, watched});
    ASSERT_TRUE(add.waitForFinished(60'000));
    ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();

    QProcess watch;
    watch.setChildProcessModifier([] { std::signal(SIGHUP, SIG_DFL); });
    watch.start(ovalith, {u"watch"_s});
    ASSERT_TRUE(watch.waitForStarted());
    QByteArray err;
    ASSERT_TRUE(waitFor([&] {
        watch.waitForReadyRead(50);
        err += watch.readAllStandardError();
        return err.contains("Watching ") || watch.state() != QProcess::Running;
    })) << err.toStdString();

    // Three clips appear at once (made elsewhere, then moved in).
    const QString clip = slowClip(TestEnvironment::path(u"made/clip.avi"_s));
    QStringList names;
    for (const QString& name : {u"a.avi"_s, u"b.avi"_s, u"c.avi"_s}) {
        ASSERT_TRUE(QFile::copy(clip, TestEnvironment::path(u"made/"_s + name)));
        names.append(watched + u'/' + name);
    }
    for (const QString& name : {u"a.avi"_s, u"b.avi"_s, u"c.avi"_s})
        ASSERT_TRUE(QFile::rename(TestEnvironment::path(u"made/"_s + name), watched + u'/' + name));
    std::optional<qint64> ffmpeg;
    ASSERT_TRUE(waitFor([&] {
        ffmpeg = childNamed(watch.processId(), "ffmpeg");
        return ffmpeg || watch.state() != QProcess::Running;
    }));
    ASSERT_TRUE(ffmpeg);
    ::kill(pid_t(watch.processId()), SIGTERM);
    ASSERT_TRUE(watch.waitForFinished(120'000));
    const QString out = QString::fromUtf8(watch.readAllStandardOutput());
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    // One stopped while it ran, the two others never started; each is named.
    EXPECT_EQ(out.count(u": Compression stopped"_s), 1) << out.toStdString();
    EXPECT_EQ(out.count(u"SKIPPED "_s), 2) << out.toStdString();
    for (const QString& name : names) {
        EXPECT_TRUE(out.contains(name + u": "_s)) << name.toStdString() << "\n"
                                                  << out.toStdString();
        EXPECT_TRUE(QFileInfo::exists(name));
    }
}
