#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a call on the main thread, so a command can stop its work
// cleanly (tools terminated, partial results removed) instead of dying mid-write.
class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatcher(std::function<void(int signal)> onInterrupt,
                              QObject* parent = nullptr);
    ~InterruptWatcher() override;

private:
    std::function<void(int)> m_onInterrupt;
    QSocketNotifier* m_notifier = nullptr;
};
