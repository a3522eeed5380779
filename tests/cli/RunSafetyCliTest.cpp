/*
 * Puts `compress` into situations that could cost a user a file, leave debris or hang the command,
 * and checks the status, the printed text and what is left on disk. The two tests that need real
 * processes, one racing two runs and one interrupting a run, start the built binary through
 * QProcess; the others go through `CompressRun::with` and read its `status`, `out` and `err`.
 * Several checks compare the listing of the whole test folder or the trash, so they hold only if
 * nothing else has been put there before.
 */
#include "CompressRun.h"
#include "cli/InputList.h"
#include "codecs/MediaProbe.h"
#include "platform/Trash.h"
#include "support/HeicFixture.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString ovalith() {
    return TestEnvironment::buildDir() + u"/ovalith"_s;
}

QStringList contents(const QString& folder) {
    return TestEnvironment::contentsOf(folder);
}

QStringList trashed() {
    return TestEnvironment::trashedNames();
}

} // namespace

TEST(CompressSafety, TwoCommandsOnTheSameInputAtOnceBothSucceedWithValidResults) {
    // Both are told to compress clip.mp4 in place, removing it: the first to finish replaces
    // it, the other keeps its result beside it.
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 320, 240, 3.0, 25);
    const QStringList arguments{u"compress"_s,
                                u"--set"_s,
                                u"removeFileAfterCompress=true"_s,
                                u"--set"_s,
                                u"videoQuality=Acceptable"_s,
                                u"--set"_s,
                                u"outputFormat=same"_s,
                                clip};
    // Both processes are started before either is waited for, so that their work on the same clip
    // overlaps.
    QProcess first, second;
    first.start(ovalith(), arguments);
    second.start(ovalith(), arguments);
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput() + "\n--\n" +
                                          second.readAllStandardOutput());
    EXPECT_EQ(first.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << out.toStdString();

    // Hidden files are listed too, so a temporary file left beside the results would raise the
    // count above two.
    const QStringList results = QDir(TestEnvironment::path(QString()))
                                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Whichever run wins, two files remain: one result under the name clip.mp4 and the other run's
    // result under a second name. One file would mean that a result overwrote the other or was
    // lost.
    EXPECT_EQ(results.size(), 2) << results.join(u", "_s).toStdString() << "\n"
                                 << out.toStdString();
    for (const QString& name : results) {
        const MediaInfo info = MediaProbe::probe(TestEnvironment::path(name));
        // The clip was made 3.0 long, so a result cut short by the other run's replacement fails
        // here even when its header can still be read.
        EXPECT_TRUE(info.readable && info.duration && *info.duration > 2.5) << name.toStdString();
    }
    EXPECT_LE(trashed().size(), 1); // the original, once at most
}

TEST(CompressSafety, AnInterruptLeavesNoStandInBehind) {
    QStringList inputs;
    for (const QString& name : {u"a.heic"_s, u"b.heic"_s, u"c.heic"_s}) {
        inputs.append(TestEnvironment::path(name));
        ASSERT_TRUE(HeicFixture::write(inputs.last(), 320, 240))
            << "libheif cannot encode HEIC here (scripts/setup installs libheif with its x265 "
               "encoder)";
    }
    // Taken after the inputs are written and before the run starts, so any difference later comes
    // from what happened during the run.
    const QStringList before = contents(QDir::tempPath());
    QProcess run;
    run.start(ovalith(),
              QStringList{u"compress"_s, u"--set"_s, u"outputImageFormat=png"_s} + inputs);
    ASSERT_TRUE(run.waitForStarted());
    // The first progress line: the jobs (and their stand-ins) exist, the first one is running.
    while (!run.canReadLine() && run.state() == QProcess::Running)
        run.waitForReadyRead(30000);
    ::kill(pid_t(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(60000));
    // A normal exit shows that the command caught SIGINT and ended by itself; the default action
    // of the signal would be reported as a crash, with no chance to clean up.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << run.readAllStandardError().toStdString();
    EXPECT_EQ(contents(QDir::tempPath()), before);
    EXPECT_TRUE(trashed().isEmpty());
    // The wait for the first line only peeked at the buffer, so this still returns the whole
    // standard output, progress lines included.
    const QString out = QString::fromUtf8(run.readAll());
    EXPECT_FALSE(out.contains(QDir::tempPath())) << out.toStdString(); // the user's names only
}

TEST(CompressSafety, OutputSettingsThatNameNoLocalFolderAreRefusedWhereTheyAreEntered) {
    // `message` may be the whole error or just the part that names the setting, because it is
    // looked for inside standard error.
    const struct {
        QByteArray assignment;
        const char16_t* message;
    } cases[] = {
        {"customOutputFolder=ftp://example.com/out",
         u"Invalid value \"ftp://example.com/out\" for \"customOutputFolder\"; expected an "
         "absolute local folder path"},
        {"customOutputFolder=udp:127.0.0.1:9", u"for \"customOutputFolder\""},
        {"customOutputFolder=relative/out", u"for \"customOutputFolder\""},
        {"outputFileNameFormat=_a/b",
         u"Invalid value \"_a/b\" for \"outputFileNameFormat\"; expected text without \"/\""},
    };
    const QString input = MediaFixtures::image(TestEnvironment::path(u"p.jpg"_s));
    for (const auto& c : cases) {
        const CompressRun result = CompressRun::with({"--set", c.assignment, raw(input)});
        EXPECT_EQ(result.status, exitUsage) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringView(c.message))) << result.err.toStdString();
    }
    // The refused runs must have written nothing. This has to come before the last run, which
    // succeeds and puts its result next to the input.
    EXPECT_EQ(contents(TestEnvironment::path(QString())), QStringList{u"p.jpg"_s});
    // An empty folder stays allowed: "custom" without a folder means next to the input.
    EXPECT_EQ(CompressRun::with({"--set", "customOutputFolder=", raw(input)}).status, exitSuccess);
}

TEST(CompressSafety, AFileNamedTwiceIsCompressedAndReportedOnce) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString input = MediaFixtures::image(folder + u"/a.jpg"_s);
    const QString link = TestEnvironment::path(u"link.jpg"_s);
    ASSERT_TRUE(QFile::link(input, link));
    // The current folder belongs to the whole process, so it is saved here and put back below. The
    // checks in between are EXPECTs: an ASSERT would return early and leave later tests in the
    // wrong folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // Each row reaches the one file by different spellings: a relative path, a symbolic link, the
    // folder that holds it, or a detour through `..`. The last row gives three names and must
    // still yield a single URL.
    const QList<QByteArrayList> namings{
        {"a.jpg", "./a.jpg"},
        {raw(input), raw(link)},
        {raw(folder), "a.jpg"}, // the folder holds it too
        {raw(input), raw(folder + u"/../in/a.jpg"_s), "a.jpg"},
    };
    for (const QByteArrayList& names : namings) {
        const InputList list = InputList::fromArguments(names);
        EXPECT_EQ(list.urls.size(), 1) << names.join(' ').toStdString();
    }
    const CompressRun result = CompressRun::with({"a.jpg", "./a.jpg", raw(link)});
    QDir::setCurrent(previous);
    EXPECT_EQ(result.status, exitSuccess) << result.out.toStdString();
    EXPECT_EQ(result.out.count(u"OK "_s), 1) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(u"1 succeeded, 0 failed"_s)) << result.out.toStdString();
}

TEST(CompressSafety, PipesAndSocketsNamedLikeMediaAreRefusedWithoutWaitingOnThem) {
    const QString folder = TestEnvironment::path(u"special"_s);
    QDir().mkpath(folder);
    const QString fifoVideo = folder + u"/clip.mp4"_s;
    const QString fifoImage = folder + u"/still.png"_s;
    // Opening a pipe for reading blocks until some process opens it for writing, and here none
    // does. A command that tried to read this input would therefore wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoVideo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoImage).constData(), 0600), 0);
    const QString socketPath = folder + u"/talk.mov"_s;
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketBytes = QFile::encodeName(socketPath);
    // `sun_path` is a small fixed array. The strict comparison leaves at least one byte after the
    // path, which is zero because `address` was zero-initialised, so the name stays terminated.
    ASSERT_LT(size_t(socketBytes.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketBytes.constData(), size_t(socketBytes.size()));
    // Binding is what creates the socket's entry in the folder; nobody needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Named one by one and found in a folder: each is refused by name, and nothing waits.
    auto result = std::async(std::launch::async, [&] {
        return CompressRun::with({raw(fifoVideo), raw(fifoImage), raw(socketPath), raw(folder)});
    });
    // A failure alone would not end the test, since a future from `std::async` waits for its
    // thread when destroyed. So after each 20 seconds without a result the pipes are opened for
    // writing and closed again, which lets a stuck reader see end of file and go on.
    while (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the command is waiting on a pipe";
        for (const QString& fifo : {fifoVideo, fifoImage}) {
            // Without O_NONBLOCK this open would itself wait for a reader. With it, a pipe that
            // nobody is reading gives -1, hence the check before closing.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    const CompressRun done = result.get();
    ::close(sock);
    EXPECT_EQ(done.status, exitFailure);
    // Two messages are expected for each path: one because it was named itself, one because it was
    // found in `folder`.
    for (const QString& path : {fifoVideo, fifoImage, socketPath})
        EXPECT_EQ(done.err.count(u"Skipped "_s + path +
                                 u": not a regular file (a pipe, device or socket)"_s),
                  2)
            << done.err.toStdString();
    EXPECT_TRUE(done.err.contains(u"Nothing to compress."_s));
}

TEST(CompressSafety, AnInputThatCouldNotBeRemovedIsReportedOnItsLine) {
    const QString input = MediaFixtures::image(TestEnvironment::path(u"locked.jpg"_s), 320, 240);
    // Leaves the owner read permission only, so the input can be compressed but counts as
    // read-only when it is due for removal.
    ASSERT_TRUE(QFile::setPermissions(input, QFile::ReadOwner));
    const CompressRun result = CompressRun::with(
        {"--set", "removeFileAfterCompress=true", "--set", "outputImageFormat=png", raw(input)});
    // Keeping the input does not turn the run into a failure: the result was made, and the note
    // under its line tells the user about the rest.
    EXPECT_EQ(result.status, exitSuccess) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(
        u"\n  note: Not removed: the input was kept because it is read-only\n"_s))
        << result.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(input));
}
