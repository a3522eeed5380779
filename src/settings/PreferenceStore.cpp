#include "settings/PreferenceStore.h"

#include "settings/PreferenceChanges.h"

#include "storage/FileStamp.h"
#include "storage/SafeFile.h"
#include "storage/StoreNotices.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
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
    bool abandoned = false;
    QList<std::function<void()>> undos;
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
    return documentKeys().contains(key);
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

// Whether a value read back from the written file is the one meant. INI files keep no types:
// booleans and numbers come back as text.
bool sameValue(const QVariant& meant, const QVariant& read) {
    if (meant == read)
        return true;
    if (meant.typeId() == QMetaType::QStringList || read.typeId() == QMetaType::QStringList)
        return meant.toStringList() == read.toStringList();
    return meant.canConvert<QString>() && read.canConvert<QString>() &&
           meant.toString() == read.toString();
}

// Writes the INI file with the update's changes through a temporary file beside it. QSettings
// renders the text (so every reader parses it as before), but its own writer counts a short
// write as success, so the file it wrote is read back under a name it has not cached and
// compared with what was meant before it replaces the store.
std::optional<QString> writeSettings(const QString& path, QSettings& current,
                                     const QHash<QString, std::optional<QVariant>>& writes) {
    QHash<QString, QVariant> meant;
    for (const QString& key : current.allKeys())
        meant.insert(key, current.value(key));
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        if (isDocumentKey(it.key()) || !it.value())
            meant.remove(it.key());
        else
            meant.insert(it.key(), *it.value());
    }

    QString rendered;
    if (auto problem = SafeFile::createTemporaryBeside(path, rendered))
        return problem;
    QSettings::Status status = QSettings::NoError;
    {
        QSettings next(rendered, QSettings::IniFormat);
        for (auto it = meant.cbegin(); it != meant.cend(); ++it)
            next.setValue(it.key(), it.value());
        next.sync();
        status = next.status();
    }
    QString checked;
    std::optional<QString> problem;
    if (status != QSettings::NoError)
        problem = u"the settings file could not be written"_s;
    else if ((problem = SafeFile::createTemporaryBeside(path, checked)))
        ;
    else if (::rename(QFile::encodeName(rendered).constData(),
                      QFile::encodeName(checked).constData()) != 0)
        problem = SafeFile::lastErrorText();
    if (problem) {
        QFile::remove(rendered);
        QFile::remove(checked);
        return problem;
    }
    bool complete = true;
    {
        const QSettings written(checked, QSettings::IniFormat);
        const QStringList keys = written.allKeys();
        complete = keys.size() == meant.size();
        for (const QString& key : keys)
            complete =
                complete && meant.contains(key) && sameValue(meant.value(key), written.value(key));
    }
    if (!complete) {
        QFile::remove(checked);
        return u"the settings file could not be written in full (the disk may be full)"_s;
    }
    return SafeFile::commit(checked, path);
}

// Tells what could not be stored, once.
void reportFailure(const QString& path, const QString& reason) {
    StoreNotices::shared().post(
        StoreNotices::Kind::writeFailed,
        u"Could not save %1: %2. It was left as it was."_s.arg(path, reason));
}

std::optional<QVariant> storedValue(const QString& key, QSettings& store) {
    if (isDocumentKey(key))
        return readDocument(key, store);
    if (!store.contains(key))
        return std::nullopt;
    return store.value(key);
}

// The settings file's values as last read, for reads outside an update. Opening the file
// through QSettings for each read cost some 50 microseconds, and a job reads about ten
// settings. The copy holds while the file is the same file in the same state: every update
// replaces the file (a new inode) and moves its modification time on, and an edit made in
// place changes the time or the size.
class ReadCache {
public:
    std::optional<QVariant> value(const QString& path, const QString& key) {
        const std::optional<FileStamp> stamp = FileStamp::of(path);
        QMutexLocker lock(&m_mutex);
        if (!m_valid || m_path != path || m_stamp != stamp) {
            QSettings store(path, QSettings::IniFormat);
            store.sync(); // pick up writes made by other processes since the last read
            m_values.clear();
            for (const QString& each : store.allKeys())
                m_values.insert(each, store.value(each));
            // Kept only if the file did not change while it was read.
            m_valid = FileStamp::of(path) == stamp;
            m_path = path;
            m_stamp = stamp;
        }
        if (const auto it = m_values.constFind(key); it != m_values.cend())
            return *it;
        return std::nullopt;
    }

private:
    QMutex m_mutex;
    bool m_valid = false;
    QString m_path;
    std::optional<FileStamp> m_stamp;
    QHash<QString, QVariant> m_values;
};

ReadCache& readCache() {
    static ReadCache cache;
    return cache;
}

} // namespace

QString filePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u"/ovalith/ovalith.conf"_s;
}

QString documentPath(const QString& key) {
    return QFileInfo(filePath()).absolutePath() + u'/' + key + u".json"_s;
}

QStringList documentKeys() {
    static const QStringList keys{u"compressionHistories"_s};
    return keys;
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
    if (isDocumentKey(key)) {
        QSettings store(filePath(), QSettings::IniFormat);
        store.sync(); // pick up writes made by other processes since the last read
        return storedValue(key, store);
    }
    return readCache().value(filePath(), key);
}

bool setValue(const QString& key, const QVariant& value) {
    return update([&] { t_transaction->writes.insert(key, value); });
}

bool remove(const QString& key) {
    return update([&] { t_transaction->writes.insert(key, std::nullopt); });
}

void abandonUpdate() {
    if (t_transaction)
        t_transaction->abandoned = true;
}

void onUpdateFailed(std::function<void()> undo) {
    if (t_transaction)
        t_transaction->undos.append(std::move(undo));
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

bool update(const std::function<void()>& change) {
    if (t_transaction) {
        change();
        return true; // the outer update stores it
    }
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // If the lock cannot be had (an unwritable folder), the update still happens, unguarded.
    const UpdateLock lock(path + u".update-lock"_s);
    // The file may have been written by hand (or by another program) in this very clock tick;
    // a write of the same size now would look unchanged to QSettings, which would keep serving
    // the text it read before.
    waitForClockPastFileTime(path);

    QSettings store(path, QSettings::IniFormat);
    store.sync(); // the file as the last update left it
    Transaction transaction{store, {}};
    t_transaction = &transaction;
    struct Reset {
        ~Reset() { t_transaction = nullptr; }
    } reset;
    change();
    t_transaction = nullptr;
    if (transaction.abandoned) {
        for (const auto& undo : std::as_const(transaction.undos))
            undo();
        return false;
    }

    // Written together, at the last moment, and never through the shared QSettings object:
    // changes it could not write would stay pending in it and be written later, outside the lock.
    // Documents first: an older INI that still holds one loses it only once it is safe in its file.
    std::optional<QString> problem;
    QString failedPath;
    bool settingsChanged = false;
    for (auto it = transaction.writes.cbegin(); it != transaction.writes.cend() && !problem; ++it) {
        const QString& key = it.key();
        if (!isDocumentKey(key)) {
            settingsChanged = true;
            continue;
        }
        failedPath = documentPath(key);
        if (it.value())
            problem = SafeFile::replace(failedPath, it.value()->toString().toUtf8());
        else if (!QFile::remove(failedPath) && QFile::exists(failedPath))
            problem = SafeFile::lastErrorText();
        settingsChanged = settingsChanged || store.contains(key); // its older place
    }
    if (!problem && settingsChanged) {
        failedPath = path;
        problem = writeSettings(path, store, transaction.writes);
    }
    if (problem) {
        for (const auto& undo : std::as_const(transaction.undos))
            undo();
        reportFailure(failedPath, *problem);
        return false;
    }
    if (settingsChanged)
        waitForClockPastFileTime(path);
    PreferenceChanges::stored(transaction.writes.keys());
    return true;
}

} // namespace PreferenceStore
