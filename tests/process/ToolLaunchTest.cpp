#include "process/ToolLaunch.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Ended {
    int launchError = 0;
    int exitCode = -1;
    std::string standardError;
};

// Runs `sh -c SCRIPT` and waits for it on its process descriptor.
Ended runShell(const char* script) {
    const int errors = ::memfd_create("test-stderr", MFD_CLOEXEC);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    std::string text = script;
    char* argv[] = {shell, dashC, text.data(), nullptr};
    const ToolLaunch::Launched launched = ToolLaunch::start(shell, argv, errors);
    Ended ended;
    ended.launchError = launched.error;
    if (launched.error == 0) {
        siginfo_t info{};
        EXPECT_EQ(::waitid(idtype_t(3) /* P_PIDFD */, id_t(launched.pidfd), &info, WEXITED), 0);
        EXPECT_EQ(info.si_pid, launched.pid);
        ended.exitCode = info.si_status;
        ::close(launched.pidfd);
        char buffer[4096];
        const ssize_t got = ::pread(errors, buffer, sizeof buffer, 0);
        ended.standardError.assign(buffer, got > 0 ? size_t(got) : 0);
    }
    ::close(errors);
    return ended;
}

} // namespace

// The tool starts as it would from a shell, whatever this process does with signals: nothing
// blocked, SIGPIPE at its default, a signal the user ignores (nohup) still ignored; and its
// standard input and output on the null device.
TEST(ToolLaunch, TheToolStartsWithCleanSignalsAndTheNullDevice) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction handled {};
    handled.sa_handler = [](int) {
    };
    struct sigaction oldPipe {
    }, oldHangUp{}, oldUser2{};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &oldPipe), 0);
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &oldHangUp), 0);
    ASSERT_EQ(::sigaction(SIGUSR2, &handled, &oldUser2), 0);
    sigset_t blocked, oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &oldMask), 0);

    const Ended ended =
        runShell("[ /proc/$$/fd/0 -ef /dev/null ] && [ /proc/$$/fd/1 -ef /dev/null ] && "
                 "echo null >&2; "
                 "exec grep -E '^Sig(Blk|Ign)' /proc/self/status >&2");
    ASSERT_EQ(ended.launchError, 0);
    EXPECT_EQ(ended.exitCode, 0);
    unsigned long long blockedBits = ~0ULL, ignoredBits = ~0ULL;
    char standardFiles[8] = {};
    ASSERT_EQ(std::sscanf(ended.standardError.c_str(), "%7s SigBlk: %llx SigIgn: %llx",
                          standardFiles, &blockedBits, &ignoredBits),
              3)
        << ended.standardError;
    EXPECT_STREQ(standardFiles, "null");
    EXPECT_EQ(blockedBits, 0u);
    // Of the standard signals, only SIGHUP. (glibc's own two real-time signals may come
    // ignored from posix_spawn; a glibc program sets them up again as it starts.)
    EXPECT_EQ(ignoredBits & 0x7fffffffULL, 1u << (SIGHUP - 1));

    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGUSR2, &oldUser2, nullptr);
    ::sigaction(SIGHUP, &oldHangUp, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
}

TEST(ToolLaunch, AToolThatCannotStartGivesTheReasonAndLeavesNoChild) {
    const QTemporaryDir folder;
    const QByteArray notRunnable = QFile::encodeName(folder.filePath(u"not-runnable"_s));
    const QByteArray notAProgram = QFile::encodeName(folder.filePath(u"not-a-program"_s));
    QFile(QFile::decodeName(notRunnable)).open(QIODevice::WriteOnly);
    {
        QFile garbage(QFile::decodeName(notAProgram));
        garbage.open(QIODevice::WriteOnly);
        garbage.write(QByteArray(64, '\x01'));
        garbage.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    struct Case {
        const char* path;
        int error;
    };
    for (const Case& c :
         {Case{"/nonexistent/ffmpeg", ENOENT}, Case{notRunnable.constData(), EACCES},
          Case{notAProgram.constData(), ENOEXEC}, Case{"/", EACCES}}) {
        SCOPED_TRACE(c.path);
        const int errors = ::memfd_create("test-stderr", MFD_CLOEXEC);
        char* argv[] = {const_cast<char*>(c.path), nullptr};
        const ToolLaunch::Launched launched = ToolLaunch::start(c.path, argv, errors);
        EXPECT_EQ(launched.error, c.error);
        EXPECT_EQ(launched.pidfd, -1);
        ::close(errors);
        // Nothing is left to reap, not even a child that ended before it could exec.
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

// What the tool writes on standard error lands in the caller's descriptor, even when that is one
// of the three the tool's own are put in place of.
TEST(ToolLaunch, StandardErrorReachesTheCallersDescriptorWhateverItsNumber) {
    const Ended ended = runShell("echo 'why it failed' >&2; exit 7");
    EXPECT_EQ(ended.exitCode, 7);
    EXPECT_EQ(ended.standardError, "why it failed\n");

    // The error file in standard input's place, as when Ovalith runs with it closed.
    const int savedInput = ::dup(STDIN_FILENO);
    const int errors = ::memfd_create("test-stderr", 0);
    ASSERT_EQ(::dup2(errors, STDIN_FILENO), STDIN_FILENO);
    ::close(errors);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char script[] = "echo 'on the first descriptor' >&2";
    char* argv[] = {shell, dashC, script, nullptr};
    const ToolLaunch::Launched launched = ToolLaunch::start(shell, argv, STDIN_FILENO);
    ASSERT_EQ(launched.error, 0);
    siginfo_t info{};
    ::waitid(idtype_t(3) /* P_PIDFD */, id_t(launched.pidfd), &info, WEXITED);
    ::close(launched.pidfd);
    char buffer[256];
    const ssize_t got = ::pread(STDIN_FILENO, buffer, sizeof buffer, 0);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_EQ(info.si_status, 0);
    EXPECT_EQ(std::string(buffer, got > 0 ? size_t(got) : 0), "on the first descriptor\n");
}

// A tool never outlives what started it: when the starting thread ends (the process killed,
// SIGKILL included, ends them all), the tool is killed too instead of running on.
TEST(ToolLaunch, TheToolDiesWithTheThreadThatStartedIt) {
    ToolLaunch::Launched launched;
    std::thread starter([&] {
        char program[] = "/bin/sleep";
        char seconds[] = "300";
        char* argv[] = {program, seconds, nullptr};
        launched = ToolLaunch::start(program, argv, STDERR_FILENO);
    });
    starter.join();
    ASSERT_EQ(launched.error, 0);
    const siginfo_t ended = ToolLaunch::reap(launched.pidfd);
    ::close(launched.pidfd);
    EXPECT_EQ(ended.si_code, CLD_KILLED);
    EXPECT_EQ(ended.si_status, SIGKILL);
}
