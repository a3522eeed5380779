/*
 * Carries signals into the Qt event loop through a pipe: the handler writes the signal number as
 * one byte, and a socket notifier reads it back and runs the callback as ordinary code. The pipe
 * is global because a signal handler receives no object pointer, and later watchers reuse it.
 */
#include "cli/InterruptWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {
int wakePipe[2] = {-1, -1};

void onSignal(int signal) {
    const char byte = static_cast<char>(signal);
    // write() is among the few calls allowed in a signal handler; allocating or calling into Qt
    // here could deadlock.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}
} // namespace

InterruptWatcher::InterruptWatcher(std::function<void(int)> onInterrupt, QObject* parent)
    : QObject(parent), m_onInterrupt(std::move(onInterrupt)) {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Drains all waiting bytes, one callback per byte. The non-blocking pipe makes read() fail
        // once empty, which ends the loop.
        while (::read(wakePipe[0], &byte, 1) == 1)
            if (m_onInterrupt)
                m_onInterrupt(byte);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
        const int signal = watchedSignals[i];
        ::sigaction(signal, nullptr, &m_previous[i]);
        // A hang-up the user chose to ignore (nohup) stays ignored.
        if (signal == SIGHUP && m_previous[i].sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

InterruptWatcher::~InterruptWatcher() {
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        ::sigaction(watchedSignals[i], &m_previous[i], nullptr);
}
