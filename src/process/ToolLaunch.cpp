#include "process/ToolLaunch.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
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
        opened.fd = fd >= 3 || fd < 0 ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        opened.error = opened.fd < 0 ? errno : 0;
        if (fd >= 0 && fd < 3)
            ::close(fd);
        return opened;
    }();
    return device;
}

// The one step posix_spawn cannot take: the child asks to be killed when the thread that started
// it ends (PR_SET_PDEATHSIG), before it becomes the tool, so a tool never runs on, writing, after
// Ovalith is gone, SIGKILL included. A plain fork, then only async-signal-safe calls until exec;
// the exec's failure comes back through a pipe that the exec closes.
ToolLaunch::Launched startByFork(const char* path, char* const argv[], int nullFd, int errorFd) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {-1, -1, errno};
    // No handler of ours may run in the child before it has reset them.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int error = 0;
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            error = errno;
        else if (::getppid() != parent) // the parent ended before that took hold
            error = ECHILD;
        if (error == 0) {
            // This process's handlers are not the tool's: they go back to their defaults (an
            // ignored signal stays ignored, as a shell leaves it), SIGPIPE too, nothing blocked.
            for (int signal = 1; signal < NSIG; ++signal) {
                struct sigaction action {};
                if (::sigaction(signal, nullptr, &action) != 0)
                    continue;
                if (signal == SIGPIPE ||
                    (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN)) {
                    struct sigaction byDefault {};
                    byDefault.sa_handler = SIG_DFL;
                    ::sigaction(signal, &byDefault, nullptr);
                }
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (::dup2(nullFd, STDIN_FILENO) < 0 || ::dup2(nullFd, STDOUT_FILENO) < 0 ||
                ::dup2(errorFd, STDERR_FILENO) < 0) {
                error = errno;
            } else {
                ::execve(path, argv, environ);
                error = errno;
            }
        }
        [[maybe_unused]] const ssize_t told = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return {-1, -1, forkError};
    }
    int childError = 0;
    ssize_t got = 0;
    while ((got = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    const auto reapNow = [pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    };
    if (got == sizeof childError) { // it never became the tool
        reapNow();
        return {-1, -1, childError};
    }
    // Only the caller reaps the child, so its number stays its own until then.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) { // out of descriptors
        const int error = errno;
        ::kill(pid, SIGKILL);
        reapNow();
        return {-1, -1, error};
    }
    return {pid, pidfd, 0};
}

} // namespace

namespace ToolLaunch {

Launched start(const char* path, char* const argv[], int errorFd) {
    const NullDevice& null = nullDevice();
    if (null.fd < 0)
        return {-1, -1, null.error};
    // Standard error must not be where standard input or output goes first.
    int movedErrorFd = -1;
    if (errorFd < 3) {
        movedErrorFd = ::fcntl(errorFd, F_DUPFD_CLOEXEC, 3);
        if (movedErrorFd < 0)
            return {-1, -1, errno};
        errorFd = movedErrorFd;
    }
    const Launched launched = startByFork(path, argv, null.fd, errorFd);
    if (movedErrorFd >= 0)
        ::close(movedErrorFd);
    return launched;
}

#ifndef P_PIDFD
constexpr idtype_t P_PIDFD = idtype_t(3);
#endif

siginfo_t reap(int pidfd) {
    siginfo_t info{};
    while (::waitid(P_PIDFD, id_t(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info;
}

} // namespace ToolLaunch
