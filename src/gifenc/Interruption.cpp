/*
 * Removes the unfinished temporary file when the process is told to stop. The signal handler set
 * by install reads the path and flag that setTemporaryFile keeps up to date, then ends the process
 * without running destructors.
 */
#include "Interruption.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace gifenc::Interruption {

namespace {

char temporaryFile[4096];
volatile sig_atomic_t hasTemporaryFile = 0;

void onSignal(int signal) {
    // Only async-signal-safe calls here.
    if (hasTemporaryFile)
        unlink(temporaryFile);
    static const char message[] = "ovalith-gifski: interrupted, no GIF written\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    // Follows the shell's convention: SIGINT, signal 2, gives exit status 130.
    _exit(128 + signal);
}

} // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void setTemporaryFile(const char* path) {
    // The flag stays down while the text is copied, so a signal never meets a half-written path. A
    // path that does not fit leaves it down.
    hasTemporaryFile = 0;
    if (!path || std::strlen(path) >= sizeof temporaryFile)
        return;
    std::memcpy(temporaryFile, path, std::strlen(path) + 1);
    hasTemporaryFile = 1;
}

} // namespace gifenc::Interruption
