// A failed tool run is reported with the line that says why, not with the tool's last words
// ("Conversion failed!").
#include "process/ToolFailureText.h"
#include "process/CommandlineHelper.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Each row pairs a tool's output lines, in order, with the one text reason() must give. In the
// first row the encoder's "width not divisible by 2" wins over the two vaguer lines after it, and
// the "[libx264 @ ...]" prefix is gone from the result. A "file:" before a path is dropped as
// well. When "Conversion failed!" is the only line it is still returned, and no lines at all give
// an empty text.
TEST(ToolFailureText, TheTellingLineAmongTheLastWords) {
    const struct {
        QStringList lines;
        const char16_t* reason;
    } cases[] = {
        {{u"Press [q] to stop, [?] for help"_s,
          u"[libx264 @ 0x55f3e71a3d40] width not divisible by 2 (101x57)"_s,
          u"Error initializing output stream 0:0 -- Error while opening encoder for output stream "
          u"#0:0 - maybe incorrect parameters such as bit_rate, rate, width or height"_s,
          u"Conversion failed!"_s},
         u"width not divisible by 2 (101x57)"},
        {{u"frame=   12 fps=0.0 q=28.0 size=     256kB time=00:00:00.40"_s,
          u"Could not write header for output file #0 (incorrect codec parameters ?): No space "
          u"left on device"_s,
          u"Error initializing output stream 0:0 -- "_s, u"Conversion failed!"_s},
         u"No space left on device"},
        {{u"[mp4 @ 0x1] av_interleaved_write_frame(): No space left on device"_s,
          u"frame=   30 fps=0.0 q=-1.0 Lsize=     512kB time=00:00:01.00"_s,
          u"Error writing trailer of file:/home/me/clip 1.mp4: No space left on device"_s,
          u"Conversion failed!"_s},
         u"Error writing trailer of /home/me/clip 1.mp4: No space left on device"},
        {{u"Stream #0:0: Video: rawvideo"_s, u"file:/srv/ro/clip.mp4: Permission denied"_s},
         u"/srv/ro/clip.mp4: Permission denied"},
        {{u"file:/home/me/xxxx.mp4: File name too long"_s},
         u"/home/me/xxxx.mp4: File name too long"},
        {{u"error: cannot open \"/x.mp4\" for writing"_s},
         u"error: cannot open \"/x.mp4\" for writing"},
        // EFBIG: the system's words do not mention the limit that is the cause
        {{u"[out#0/mp4 @ 0x1] Error writing trailer: File too large"_s, u"Conversion failed!"_s},
         u"Error writing trailer: The file size limit was reached"},
        {{u"Conversion failed!"_s}, u"Conversion failed!"},
        {{}, u""},
    };
    // A mismatch does not end the loop, so the joined lines are printed to show which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ToolFailureText::reason(c.lines), QString::fromUtf16(c.reason))
            << c.lines.join(u" | "_s).toStdString();
}

namespace {

// The arguments must begin with a lavfi source such as "testsrc=size=64x48", because they follow
// directly after "-i". The caller gets the text describe() makes of the outcome and the command.
QString runFfmpeg(const QStringList& arguments) {
    BuiltCommand command;
    command.program = QStandardPaths::findExecutable(u"ffmpeg"_s);
    // With -y an output file left by an earlier run is overwritten; otherwise its existence would
    // become the reason for the failure. With -nostdin ffmpeg does not wait for keys.
    command.arguments =
        QStringList{u"-nostdin"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s} + arguments;
    const ProcessOutcome outcome = CommandlineHelper::runProcess(command);
    // This check is not fatal: after an unexpected success the text is still returned, and the
    // caller's comparison is reported too.
    EXPECT_FALSE(outcome.succeeded());
    return ToolFailureText::describe(outcome, command);
}

} // namespace

TEST(ToolFailureText, RealFailuresSayWhy) {
    const QString folder = TestEnvironment::path(u"out"_s);
    // Without the folder ffmpeg would fail because the path is missing, not for the reasons tested
    // below.
    QDir().mkpath(folder);
    // an odd size forced on H.264 in 4:2:0
    EXPECT_EQ(runFfmpeg({u"testsrc=size=101x57"_s, u"-t"_s, u"0.2"_s, u"-c:v"_s, u"libx264"_s,
                         u"-pix_fmt"_s, u"yuv420p"_s, u"file:"_s + folder + u"/odd.mp4"_s}),
              u"ffmpeg failed with exit status 1: width not divisible by 2 (101x57)"_s);
    // a full disk
    EXPECT_EQ(runFfmpeg({u"testsrc=size=64x48"_s, u"-t"_s, u"0.2"_s, u"-c:v"_s, u"libx264"_s,
                         u"-f"_s, u"mp4"_s, u"file:/dev/full"_s}),
              u"ffmpeg failed with exit status 1: No space left on device"_s);
    // a name longer than the file system takes
    const QString longName = folder + u'/' + QString(300, u'x') + u".mp4"_s;
    // The usual Linux file systems take at most 255 bytes for one name, and this one has 300 + 4 =
    // 304. The folder itself exists, so the length is the only obstacle.
    EXPECT_EQ(runFfmpeg({u"testsrc=size=64x48"_s, u"-t"_s, u"0.2"_s, u"file:"_s + longName}),
              u"ffmpeg failed with exit status 1: "_s + longName + u": File name too long"_s);
}

TEST(ToolFailureText, AFolderThatCannotBeWritten) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString readOnly = TestEnvironment::path(u"read only"_s);
    QDir().mkpath(readOnly);
    // Read and execute permission still let the folder be entered; without write permission,
    // creating clip.mp4 in it is what fails.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString result = runFfmpeg(
        {u"testsrc=size=64x48"_s, u"-t"_s, u"0.2"_s, u"file:"_s + readOnly + u"/clip.mp4"_s});
    // The write permission comes back before the result is compared, so the folder can be changed
    // or removed again however the comparison ends.
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result, u"ffmpeg failed with exit status 1: "_s + readOnly +
                          u"/clip.mp4: Permission denied"_s);
}

// At a file size limit a tool either gets SIGXFSZ (signal 25) or, when that is ignored, a write
// that fails with EFBIG; both times the limit is named, never the bare signal number.
TEST(ToolFailureText, AFileSizeLimitIsNamed) {
    const QString folder = TestEnvironment::path(u"out"_s);
    QDir().mkpath(folder);
    // The second message stops after "status 1: " because it is only compared as a beginning; what
    // follows may start with the failing operation. The check for the limit's own words covers the
    // rest.
    const struct {
        void (*disposition)(int);
        const char16_t* message;
    } cases[] = {
        {SIG_DFL, u"ffmpeg was stopped: The file size limit was reached (signal 25)"},
        {SIG_IGN, u"ffmpeg failed with exit status 1: "},
    };
    for (const auto& c : cases) {
        // The limit and the disposition are inherited by the tool; nothing in this process
        // writes while they are in force.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // The former handler is kept to be put back after the run. SIG_DFL is set explicitly in
        // the first case since this process may itself have been started with the signal ignored.
        const auto oldHandler = std::signal(SIGXFSZ, c.disposition);
        // Only the soft limit is lowered. The hard limit keeps its value, as an unprivileged
        // process could not raise it again afterwards. Even at one byte per pixel a raw 320x240
        // frame takes 76800 bytes, so the limit of 32768 is reached within the first frame.
        const rlimit limited{32 * 1024, old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
        const QString message =
            runFfmpeg({u"testsrc=size=320x240"_s, u"-t"_s, u"2"_s, u"-c:v"_s, u"rawvideo"_s,
                       u"-f"_s, u"nut"_s, u"file:"_s + folder + u"/big.nut"_s});
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(message.startsWith(QString::fromUtf16(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(u"The file size limit was reached"_s))
            << message.toStdString();
    }
}
