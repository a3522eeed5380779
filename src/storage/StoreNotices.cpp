/*
 * Keeps notices in a mutex-guarded list and also announces each one by a queued signal. The two
 * ways are independent: takeAll() empties the list but does not hold back a signal.
 */
#include "storage/StoreNotices.h"

#include <QCoreApplication>

StoreNotices& StoreNotices::shared() {
    static StoreNotices* instance = [] {
        auto* notices = new StoreNotices; // lives as long as the process
        // The first caller may be a worker thread; queued signals run in the thread the object
        // belongs to.
        if (QCoreApplication* app = QCoreApplication::instance())
            notices->moveToThread(app->thread());
        return notices;
    }();
    return *instance;
}

void StoreNotices::post(Kind kind, const QString& message) {
    const Notice notice{kind, message};
    {
        QMutexLocker lock(&m_mutex);
        m_pending.append(notice);
        // Once set it stays set, even after takeAll().
        m_writeFailed = m_writeFailed || kind == Kind::writeFailed;
    }
    QMetaObject::invokeMethod(
        this, [this, notice] { emit noticePosted(notice); }, Qt::QueuedConnection);
}

QList<StoreNotices::Notice> StoreNotices::takeAll() {
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_pending, {});
}

bool StoreNotices::anyWriteFailed() const {
    QMutexLocker lock(&m_mutex);
    return m_writeFailed;
}
