#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The turn to watch the stored folders, held by one process of a user at a time (the desktop
// application or `ovalith watch`), so that a new file is never compressed by two watchers.
//
// The turn is an advisory lock (flock) on an open file in the user's runtime folder. The kernel
// lets go of it when the holding process ends in any way, a crash or SIGKILL included, so a
// holder that died never keeps the others waiting; the file is never removed, since a lock on a
// removed file would no longer be seen by processes that open the name afresh. The descriptor is
// closed on exec, so the tools a watcher starts never hold the turn after it. The holder writes
// its process id into the file, for the others to name it.
//
// A process that finds the turn taken asks again from its event loop every `pollMilliseconds`
// and emits `taken`, on this object's thread, once it holds it.
class WatchLock : public QObject {
    Q_OBJECT
public:
    static constexpr int pollMilliseconds = 500;

    // $XDG_RUNTIME_DIR/ovalith/watch.lock; without a usable runtime folder, the same name in the
    // private folder Qt uses instead (under the temporary folder).
    static QString defaultPath();

    explicit WatchLock(const QString& path = defaultPath(), QObject* parent = nullptr);
    ~WatchLock() override; // lets go
    WatchLock(const WatchLock&) = delete;
    WatchLock& operator=(const WatchLock&) = delete;

    QString path() const { return m_path; }

    // Takes the turn unless another process has it. True when this process may watch now: it
    // holds the lock, or no lock can be made at all (`problem` says why), since then there is
    // nothing to agree on and watching without one beats never watching.
    bool tryTake();
    // Whether this process may watch, as `tryTake` last found.
    bool isHeld() const { return m_held; }
    // Asks again every poll interval until the turn is taken, then emits `taken`.
    void waitForTurn();
    bool isWaiting() const { return m_poll.isActive(); }
    // Lets go of the turn, for the next waiting process, and stops waiting.
    void release();

    // The id of the process whose turn it is, as it wrote it; 0 when not known.
    qint64 holderPid() const;
    // Why no lock could be made; empty when it could.
    QString problem() const { return m_problem; }

signals:
    void taken();

private:
    bool open();
    void poll();

    const QString m_path;
    int m_fd = -1;
    bool m_held = false;
    QString m_problem;
    QTimer m_poll;
};
