/*
 * Runs the start callback once this process has the lock, either directly from begin or later
 * through the lock's taken signal; both paths meet in startWatching, and waiting or taking over is
 * told to the user first.
 */
#include "automation/WatchTurn.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

WatchTurn::WatchTurn(Start start, const QString& lockPath, QObject* parent)
    : QObject(parent), m_start(std::move(start)), m_lock(lockPath) {
    connect(&m_lock, &WatchLock::taken, this, [this] {
        emit told(QCoreApplication::translate(
            "WatchTurn", "The other watcher has ended; this process watches the folders now."));
        startWatching();
    });
}

void WatchTurn::begin() {
    // A repeated call while holding or waiting does nothing, so the callback is not run twice nor
    // the waiting line repeated.
    if (m_lock.isHeld() || m_lock.isWaiting())
        return;
    if (m_lock.tryTake()) {
        startWatching();
        return;
    }
    // A holder of 0 selects the wording without a PID.
    const qint64 holder = m_lock.holderPid();
    emit told(holder ? QCoreApplication::translate(
                           "WatchTurn", "Another Ovalith process (PID %1) is watching "
                                        "the folders; waiting to take over when it ends.")
                           .arg(holder)
                     : QCoreApplication::translate("WatchTurn",
                                                   "Another Ovalith process is watching the "
                                                   "folders; waiting to take over when it ends."));
    m_lock.waitForTurn();
}

void WatchTurn::startWatching() {
    // A lock problem does not stop the watching: it is told, then the callback runs anyway.
    if (!m_lock.problem().isEmpty())
        emit told(QCoreApplication::translate("WatchTurn",
                                              "Watching without knowing of other watchers: ") +
                  m_lock.problem());
    m_start();
}
