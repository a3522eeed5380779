#pragma once

#include <csignal>

#include <sys/types.h>

// Starts a tool whose output nobody follows: standard input and output on the null device,
// standard error into a descriptor of the caller's, no signal blocked and SIGPIPE at its default,
// whatever the calling thread and this process do with those.
namespace ToolLaunch {

enum class Way {
    // A child that shares this process's memory until it execs, with its signal handlers cleared
    // by the kernel as it is made (clone3), so it execs after a handful of system calls. Falls
    // back to `spawn` where the system does not offer that (another processor, an older kernel,
    // a sandbox that refuses clone3).
    fastest,
    // posix_spawn, whose child puts every signal's handler back one by one before it execs.
    spawn,
};

struct Launched {
    pid_t pid = -1;
    int pidfd = -1; // the caller's to close; only this descriptor reaps the child
    int error = 0;  // why the tool did not start (an errno value), or 0
};

// `path` is what exec runs (no lookup in PATH); `argv` ends with a null pointer.
Launched start(const char* path, char* const argv[], int errorFd, Way way = Way::fastest);

// Waits for the child behind `pidfd` to end and reaps it: how it ended.
siginfo_t reap(int pidfd);

} // namespace ToolLaunch
