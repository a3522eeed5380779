#include "platform/PreferenceStore.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace PreferenceStore {

namespace {

QMutex& overridesMutex() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, QVariant>& overrides() {
    static QHash<QString, QVariant> map;
    return map;
}

std::optional<QVariant> overrideFor(const QString& key) {
    QMutexLocker lock(&overridesMutex());
    if (auto it = overrides().constFind(key); it != overrides().cend())
        return *it;
    return std::nullopt;
}

// The update in progress on this thread: the store as read at its start and the writes it has
// made so far (an absent value removes the key).
struct Transaction {
    QSettings& store;
    QHash<QString, std::optional<QVariant>> writes;
};
thread_local Transaction* t_transaction = nullptr;

// An exclusive advisory lock on a file beside the store, held by the open descriptor: the
// kernel releases it when a process dies, so a crash never leaves the store locked. Threads
// of one process exclude each other too, each with its own descriptor.
class UpdateLock {
public:
    explicit UpdateLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~UpdateLock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing the descriptor releases the lock
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    int m_fd = -1;
};

qint64 coarseNowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// QSettings notices a change made by another process only when the file's size or its
// modification time (in milliseconds) differs from what it read last. Two updates within the
// same clock tick that leave the size unchanged (a counter going from 5 to 6) would look
// alike, and the second reader would build on stale values. Every update therefore ends only
// once the file-system clock has moved past the time it stamped on the file, so the next
// update, which must wait for our lock, always leaves a different time.
void waitForClockPastFileTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch();
    QElapsedTimer waited;
    waited.start();
    while (coarseNowMs() <= stamp && waited.elapsed() < 100)
        QThread::usleep(500);
}

// Keys whose values are whole documents that grow without limit (the history list reaches
// megabytes). Each is kept in a file of its own beside the INI file: QSettings reads and writes
// its file as a whole while holding one lock that every preference read in the process waits
// for, so a document inside it would make each read wait for megabytes to be written.
bool isDocumentKey(const QString& key) {
    return key == u"compressionHistories";
}

QString documentPath(const QString& key) {
    return QFileInfo(filePath()).absolutePath() + u'/' + key + u".json"_s;
}

// The document as stored; an INI file written before documents had files of their own may
// still hold it.
std::optional<QVariant> readDocument(const QString& key, QSettings& store) {
    QFile file(documentPath(key));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    if (file.exists() || !store.contains(key))
        return std::nullopt;
    return store.value(key);
}

// Replaces the document at once (a reader sees the old or the new text, never a part).
bool writeDocument(const QString& key, const QString& text) {
    QSaveFile file(documentPath(key));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

std::optional<QVariant> storedValue(const QString& key, QSettings& store) {
    if (isDocumentKey(key))
        return readDocument(key, store);
    if (!store.contains(key))
        return std::nullopt;
    return store.value(key);
}

} // namespace

QString filePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u"/ovalith/ovalith.conf"_s;
}

std::optional<QVariant> value(const QString& key) {
    // An update reads what is stored, never a command-line override: its writes build on it.
    if (Transaction* transaction = t_transaction) {
        if (auto it = transaction->writes.constFind(key); it != transaction->writes.cend())
            return *it;
        return storedValue(key, transaction->store);
    }
    if (auto overridden = overrideFor(key))
        return overridden;
    QSettings store(filePath(), QSettings::IniFormat);
    store.sync(); // pick up writes made by other processes since the last read
    return storedValue(key, store);
}

void setValue(const QString& key, const QVariant& value) {
    update([&] { t_transaction->writes.insert(key, value); });
}

void remove(const QString& key) {
    update([&] { t_transaction->writes.insert(key, std::nullopt); });
}

void setOverride(const QString& key, const QVariant& value) {
    QMutexLocker lock(&overridesMutex());
    overrides().insert(key, value);
}

std::optional<QVariant> overrideOf(const QString& key) {
    return overrideFor(key);
}

void clearOverrides() {
    QMutexLocker lock(&overridesMutex());
    overrides().clear();
}

void update(const std::function<void()>& change) {
    if (t_transaction) {
        change();
        return;
    }
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // If the lock cannot be had (an unwritable folder), the update still happens, unguarded.
    const UpdateLock lock(path + u".update-lock"_s);

    QSettings store(path, QSettings::IniFormat);
    store.sync(); // the file as the last update left it
    Transaction transaction{store, {}};
    t_transaction = &transaction;
    struct Reset {
        ~Reset() { t_transaction = nullptr; }
    } reset;
    change();
    t_transaction = nullptr;

    // Written together, at the last moment: a reader on another thread that syncs the shared
    // settings meanwhile must not write half of this update outside the lock.
    bool settingsChanged = false;
    for (auto it = transaction.writes.cbegin(); it != transaction.writes.cend(); ++it) {
        const QString& key = it.key();
        if (isDocumentKey(key)) {
            if (it.value())
                writeDocument(key, it.value()->toString());
            else
                QFile::remove(documentPath(key));
            if (!store.contains(key))
                continue;
            store.remove(key); // its older place
        } else if (it.value()) {
            store.setValue(key, *it.value());
        } else {
            store.remove(key);
        }
        settingsChanged = true;
    }
    if (!settingsChanged)
        return;
    store.sync();
    waitForClockPastFileTime(path);
}

} // namespace PreferenceStore
