#include "engine/ToolLaunch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>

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
        const int error = errno;
        ::kill(launched.pid, SIGKILL);
        while (::waitpid(launched.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {-1, -1, error};
    }
    return launched;
}

#if defined(__x86_64__) && defined(SYS_clone3)

// The kernel's clone3 arguments, first version.
struct CloneArgs {
    uint64_t flags;
    uint64_t pidfd;
    uint64_t childTid;
    uint64_t parentTid;
    uint64_t exitSignal;
    uint64_t stack;
    uint64_t stackSize;
    uint64_t tls;
};

constexpr uint64_t cloneVm = 0x100;
constexpr uint64_t cloneVfork = 0x4000;
constexpr uint64_t clonePidfd = 0x1000;
constexpr uint64_t cloneClearSighand = 0x100000000ULL;

struct ChildPlan {
    const char* path;
    char* const* argv;
    char* const* envp;
    int nullFd;
    int errorFd;
    int error; // written by the child when exec fails
};

// Runs in the child on its own small stack, sharing this process's memory while the parent
// sleeps: only system calls, through syscall() which no sanitizer intercepts, and no return.
// The kernel has already put every caught signal back to its default.
[[noreturn]] __attribute__((noinline, no_sanitize("address", "undefined"))) void
childMain(ChildPlan* plan) {
    struct {
        void* handler; // SIG_DFL
        unsigned long flags;
        void* restorer;
        unsigned long mask;
    } byDefault{};
    const unsigned long none = 0;
    const std::size_t setSize = sizeof none;
    if (::syscall(SYS_rt_sigaction, SIGPIPE, &byDefault, nullptr, setSize) == 0 &&
        ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, setSize) == 0 &&
        ::syscall(SYS_dup2, plan->nullFd, STDIN_FILENO) >= 0 &&
        ::syscall(SYS_dup2, plan->nullFd, STDOUT_FILENO) >= 0 &&
        ::syscall(SYS_dup2, plan->errorFd, STDERR_FILENO) >= 0)
        ::syscall(SYS_execve, plan->path, plan->argv, plan->envp);
    plan->error = errno;
    ::syscall(SYS_exit_group, 127);
    __builtin_unreachable();
}

// clone3 returns twice on different stacks, so the child's side cannot come back through a C++
// function: it calls childMain straight from here, on the stack it was given. Only rdi is
// written before the call, and neither operand can sit there (it holds the arguments).
__attribute__((noinline)) long cloneInto(CloneArgs* args, ChildPlan* plan) {
    long result = SYS_clone3;
    __asm__ __volatile__("syscall\n\t"
                         "testq %%rax, %%rax\n\t"
                         "jnz 1f\n\t"
                         "movq %[plan], %%rdi\n\t"
                         "callq *%[entry]\n\t"
                         "ud2\n"
                         "1:"
                         : "+a"(result)
                         : "D"(args),
                           "S"(sizeof(CloneArgs)), [entry] "r"(&childMain), [plan] "r"(plan)
                         : "rcx", "r11", "memory", "cc");
    return result;
}

std::atomic<bool> cloneRefused{false};

// Empty when this system will not make such a child: the caller then spawns.
std::optional<ToolLaunch::Launched> startByClone(const char* path, char* const argv[], int nullFd,
                                                 int errorFd) {
    if (cloneRefused.load(std::memory_order_relaxed))
        return std::nullopt;
    // The child's stack lies in this frame: the parent sleeps until the child has exec'd or
    // ended, and the child only makes system calls.
    alignas(64) std::byte stack[16 * 1024];
    ChildPlan plan{path, argv, environ, nullFd, errorFd, 0};
    int pidfd = -1;
    CloneArgs args{};
    args.flags = cloneVm | cloneVfork | clonePidfd | cloneClearSighand;
    args.pidfd = reinterpret_cast<uintptr_t>(&pidfd);
    args.exitSignal = SIGCHLD;
    args.stack = reinterpret_cast<uintptr_t>(stack);
    args.stackSize = sizeof stack;
    const long result = cloneInto(&args, &plan);
    if (result < 0) {
        const int error = int(-result);
        // Not offered here (an older kernel, a sandbox's filter): never ask again.
        if (error == ENOSYS || error == EINVAL || error == EPERM) {
            cloneRefused.store(true, std::memory_order_relaxed);
            return std::nullopt;
        }
        return ToolLaunch::Launched{-1, -1, error};
    }
    if (plan.error != 0) {
        ToolLaunch::reap(pidfd);
        ::close(pidfd);
        return ToolLaunch::Launched{-1, -1, plan.error};
    }
    return ToolLaunch::Launched{pid_t(result), pidfd, 0};
}

#else

std::optional<ToolLaunch::Launched> startByClone(const char*, char* const[], int, int) {
    return std::nullopt;
}

#endif

} // namespace

namespace ToolLaunch {

Launched start(const char* path, char* const argv[], int errorFd, Way way) {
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
    std::optional<Launched> launched;
    if (way == Way::fastest)
        launched = startByClone(path, argv, null.fd, errorFd);
    if (!launched)
        launched = startBySpawn(path, argv, null.fd, errorFd);
    if (movedErrorFd >= 0)
        ::close(movedErrorFd);
    return *launched;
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
