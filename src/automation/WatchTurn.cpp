#include "automation/WatchTurn.h"

using namespace Qt::Literals::StringLiterals;

WatchTurn::WatchTurn(Start start, const QString& lockPath, QObject* parent)
    : QObject(parent), m_start(std::move(start)), m_lock(lockPath) {
    connect(&m_lock, &WatchLock::taken, this, [this] {
        emit told(u"The other watcher has ended; this process watches the folders now."_s);
        startWatching();
    });
}

void WatchTurn::begin() {
    if (m_lock.isHeld() || m_lock.isWaiting())
        return;
    if (m_lock.tryTake()) {
        startWatching();
        return;
    }
    const qint64 holder = m_lock.holderPid();
    emit told(u"Another Ovalith process"_s + (holder ? u" (PID %1)"_s.arg(holder) : QString()) +
              u" is watching the folders; waiting to take over when it ends."_s);
    m_lock.waitForTurn();
}

void WatchTurn::startWatching() {
    if (!m_lock.problem().isEmpty())
        emit told(u"Watching without knowing of other watchers: "_s + m_lock.problem());
    m_start();
}
