/*
 * Starts a child process with posix_spawn and returns a process descriptor through which it is
 * later reaped. start() fetches the shared null device and moves a low error descriptor out of the
 * way, then startBySpawn() sets up the child's descriptors and signals. If no process descriptor
 * can be opened, the child is killed and reaped at once, so a failed start leaves no child behind.
 */
#include "process/ToolLaunch.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Opened once: each launch only duplicates it. Kept above the three standard descriptors, so
// putting it in their place never closes it.
struct NullDevice {
    int fd = -1;
    int error = 0;
};

const NullDevice& nullDevice() {
    static const NullDevice device = [] {
        NullDevice opened;
        const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        // open() returns the lowest free number, which is 0, 1 or 2 when this process runs with a
        // standard descriptor closed. The duplicate then gets the first free number from 3 up.
        opened.fd = fd >= 3 || fd < 0 ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        opened.error = opened.fd < 0 ? errno : 0;
        if (fd >= 0 && fd < 3)
            ::close(fd);
        return opened;
    }();
    return device;
}

ToolLaunch::Launched startBySpawn(const char* path, char* const argv[], int nullFd, int errorFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, nullFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, nullFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t toDefault;
    sigemptyset(&toDefault);
    sigaddset(&toDefault, SIGPIPE);
    // The signal mask and ignored signals survive exec, so both are set for the child. Without the
    // flags below, neither set would be applied.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &toDefault);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ToolLaunch::Launched launched;
    launched.error = ::posix_spawn(&launched.pid, path, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (launched.error != 0)
        return {-1, -1, launched.error};
    // Only the caller reaps the child, so its number stays its own until then.
    launched.pidfd = int(::syscall(SYS_pidfd_open, launched.pid, 0));
    if (launched.pidfd < 0) { // out of descriptors
        // Saved first, because kill() and waitpid() may overwrite errno.
        const int error = errno;
        ::kill(launched.pid, SIGKILL);
        while (::waitpid(launched.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {-1, -1, error};
    }
    return launched;
}

} // namespace

namespace ToolLaunch {

Launched start(const char* path, char* const argv[], int errorFd) {
    const NullDevice& null = nullDevice();
    if (null.fd < 0)
        return {-1, -1, null.error};
    // Standard error must not be where standard input or output goes first.
    int movedErrorFd = -1;
    // With errorFd 1, the null device would land on 1 before 1 is copied to 2, and the tool's
    // errors would be lost.
    if (errorFd < 3) {
        movedErrorFd = ::fcntl(errorFd, F_DUPFD_CLOEXEC, 3);
        if (movedErrorFd < 0)
            return {-1, -1, errno};
        errorFd = movedErrorFd;
    }
    const Launched launched = startBySpawn(path, argv, null.fd, errorFd);
    if (movedErrorFd >= 0)
        ::close(movedErrorFd);
    return launched;
}

#ifndef P_PIDFD
constexpr idtype_t P_PIDFD = idtype_t(3);
#endif

// WEXITED also covers a child ended by a signal. A failure other than EINTR ends the loop too,
// with si_pid left at 0.
siginfo_t reap(int pidfd) {
    siginfo_t info{};
    while (::waitid(P_PIDFD, id_t(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info;
}

} // namespace ToolLaunch
