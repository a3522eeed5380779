#include "process/ToolLaunch.h"

#include <cerrno>
#include <csignal>

#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_THREAD__)
#define OVALITH_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OVALITH_UNDER_TSAN 1
#endif
#endif

#ifdef OVALITH_UNDER_TSAN
// glibc's own name for clone(). ThreadSanitizer intercepts clone() and treats every call as a
// fork: the child it starts resets the race detector's record of the other threads, and with
// CLONE_VM that record is the parent's own, so every hand-off between threads made before
// reads as a race afterwards. The child below needs nothing of the detector.
extern "C" int __clone(int (*function)(void*), void* stack, int flags, void* argument, ...);
#endif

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

ToolLaunch::Launched startBySpawn(const char* path, char* const argv[], char* const envp[],
                                  int nullFd, int errorFd) {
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
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &toDefault);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ToolLaunch::Launched launched;
    launched.error = ::posix_spawn(&launched.pid, path, &actions, &attributes, argv, envp);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (launched.error != 0)
        return {-1, -1, launched.error};
    // Only the caller reaps the child, so its number stays its own until then.
    launched.pidfd = int(::syscall(SYS_pidfd_open, launched.pid, 0));
    if (launched.pidfd < 0) { // out of descriptors
        const int error = errno;
        ::kill(launched.pid, SIGKILL);
        while (::waitpid(launched.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {-1, -1, error};
    }
    return launched;
}

// What the child needs between clone and exec, in memory it shares with the parent until then.
struct ChildSetUp {
    const char* path;
    char* const* argv;
    char* const* envp;
    int nullFd;
    int errorFd;
    long parent;
    int error; // why exec failed, written by the child
};

// The child's first steps, on its own small stack in the parent's memory: raw system calls
// only (nothing that allocates, locks or is instrumented), then exec.
__attribute__((no_sanitize("address", "thread", "undefined"))) int childMain(void* argument) {
    auto* setUp = static_cast<ChildSetUp*>(argument);
    // The tool ends with the thread that started it, however that ends (SIGKILL included),
    // so a tool never runs on, writing, after Ovalith is gone.
    if (::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 ||
        ::syscall(SYS_getppid) != setUp->parent) { // the parent died before that took hold
        setUp->error = ECHILD;
        ::syscall(SYS_exit, 127);
    }
    // Handlers of this process are not the tool's: they go to their defaults (an ignored signal
    // stays ignored, as a shell leaves it), SIGPIPE too, and nothing is blocked. The kernel's
    // sigaction record starts with the handler; all zero is SIG_DFL without flags.
    constexpr long sigsetBytes = 8;
    for (int signal = 1; signal < 65; ++signal) {
        unsigned long action[8] = {};
        if (::syscall(SYS_rt_sigaction, signal, nullptr, action, sigsetBytes) != 0)
            continue;
        const bool handled =
            action[0] != (unsigned long)SIG_DFL && action[0] != (unsigned long)SIG_IGN;
        if (handled || signal == SIGPIPE) {
            const unsigned long byDefault[8] = {};
            ::syscall(SYS_rt_sigaction, signal, byDefault, nullptr, sigsetBytes);
        }
    }
    const unsigned long none = 0;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sigsetBytes);
    if (::syscall(SYS_dup3, setUp->nullFd, STDIN_FILENO, 0) < 0 ||
        ::syscall(SYS_dup3, setUp->nullFd, STDOUT_FILENO, 0) < 0 ||
        ::syscall(SYS_dup3, setUp->errorFd, STDERR_FILENO, 0) < 0) {
        setUp->error = errno;
        ::syscall(SYS_exit, 127);
    }
    ::syscall(SYS_execve, setUp->path, setUp->argv, setUp->envp);
    setUp->error = errno;
    ::syscall(SYS_exit, 127);
    return 127;
}

// As posix_spawn does it (a child that shares the parent's memory until it execs), with two
// steps posix_spawn cannot take: the child asks to die with its parent, and its process
// descriptor comes from the clone itself. Nothing when this kernel cannot (the caller spawns).
std::optional<ToolLaunch::Launched> startByClone(const char* path, char* const argv[],
                                                 char* const envp[], int nullFd, int errorFd) {
    constexpr size_t stackBytes = 64 * 1024;
    void* stack = ::mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED)
        return std::nullopt;
    ChildSetUp setUp{path, argv, envp, nullFd, errorFd, long(::getpid()), 0};
    // No handler of ours may run in the child before it has reset them.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    int pidfd = -1;
#ifdef OVALITH_UNDER_TSAN
    const auto cloneChild = &::__clone;
#else
    const auto cloneChild = &::clone;
#endif
    const pid_t pid = cloneChild(childMain, static_cast<char*>(stack) + stackBytes,
                                 CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD, &setUp, &pidfd);
    const int cloneError = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::munmap(stack, stackBytes);
    if (pid < 0)
        return cloneError == EINVAL ? std::nullopt
                                    : std::optional(ToolLaunch::Launched{-1, -1, cloneError});
    if (setUp.error != 0) { // it never became the tool
        ToolLaunch::reap(pidfd);
        ::close(pidfd);
        return ToolLaunch::Launched{-1, -1, setUp.error};
    }
    return ToolLaunch::Launched{pid, pidfd, 0};
}

} // namespace

namespace ToolLaunch {

Launched start(const char* path, char* const argv[], int errorFd, char* const envp[]) {
    if (!envp)
        envp = environ;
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
    std::optional<Launched> cloned = startByClone(path, argv, envp, null.fd, errorFd);
    const Launched launched = cloned ? *cloned : startBySpawn(path, argv, envp, null.fd, errorFd);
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
