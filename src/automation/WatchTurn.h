#pragma once

#include "platform/WatchLock.h"

#include <QObject>
#include <QString>

#include <functional>

// Watching the stored folders in turn with the user's other Ovalith processes (the desktop
// application, `ovalith watch`), so that only one of them compresses a new file: `begin` starts
// watching at once when the turn is free, and otherwise tells who watches and starts when that
// process ends. Main thread.
class WatchTurn : public QObject {
    Q_OBJECT
public:
    using Start = std::function<void()>;

    // `start` begins watching (with the list as stored at that moment).
    explicit WatchTurn(Start start, const QString& lockPath = WatchLock::defaultPath(),
                       QObject* parent = nullptr);

    void begin();
    // Whether this process has the turn and watches.
    bool isWatching() const { return m_lock.isHeld(); }
    bool isWaiting() const { return m_lock.isWaiting(); }
    // Lets go of the turn (after watching has stopped), or stops waiting for it.
    void end() { m_lock.release(); }

signals:
    // A line for the user: whose turn it is, that this process takes over, or that it watches
    // without being able to agree with the others.
    void told(const QString& line);

private:
    void startWatching();

    Start m_start;
    WatchLock m_lock;
};
