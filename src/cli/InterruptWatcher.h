#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <iterator>

class QSocketNotifier;

// Turns SIGINT, SIGTERM, SIGHUP (the terminal went away) and SIGPIPE (the reader of the output
// went away, as `| head` does) into a call on the main thread, so a command can stop its work
// cleanly (tools terminated, partial results removed, the history of finished jobs kept)
// instead of dying mid-write. A SIGHUP ignored when the command started (nohup) stays ignored.
class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatcher(std::function<void(int signal)> onInterrupt,
                              QObject* parent = nullptr);
    ~InterruptWatcher() override;

private:
    static constexpr int watchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    std::function<void(int)> m_onInterrupt;
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[std::size(watchedSignals)] = {};
};
