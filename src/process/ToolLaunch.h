#pragma once

#include <csignal>

#include <sys/types.h>

// Starts a tool whose output nobody follows: standard input and output on the null device,
// standard error into a descriptor of the caller's, no signal blocked and SIGPIPE at its default,
// whatever the calling thread and this process do with those. The tool is killed when the
// calling thread ends (PR_SET_PDEATHSIG), so it never outlives Ovalith, SIGKILL included.
namespace ToolLaunch {

struct Launched {
    pid_t pid = -1;
    int pidfd = -1; // the caller's to close; only this descriptor reaps the child
    int error = 0;  // why the tool did not start (an errno value), or 0
};

// `path` is what exec runs (no lookup in PATH); `argv` ends with a null pointer, and so does
// `envp` (null: this process's own environment).
// A clone that shares memory until exec (as posix_spawn does) and gives the process descriptor
// at once; posix_spawn with the descriptor opened right after where the kernel cannot. The
// child is only ever reaped through that descriptor, so its number cannot be taken over.
Launched start(const char* path, char* const argv[], int errorFd, char* const envp[] = nullptr);

// Waits for the child behind `pidfd` to end and reaps it: how it ended.
siginfo_t reap(int pidfd);

} // namespace ToolLaunch
