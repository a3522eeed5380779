#include "settings/PreferenceChanges.h"

#include "settings/PreferenceStore.h"
#include "storage/FileStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {

// A document's stamp as a value that compares equal only for the same file in the same state.
QVariant stampValue(const QString& path) {
    const auto stamp = FileStamp::of(path);
    if (!stamp)
        return {};
    return QVariantList{qulonglong(stamp->device), qulonglong(stamp->inode), stamp->size,
                        stamp->modifiedNanoseconds};
}

} // namespace

PreferenceChanges& PreferenceChanges::shared() {
    static PreferenceChanges* changes = new PreferenceChanges; // lives as long as the process
    return *changes;
}

PreferenceChanges::PreferenceChanges() {
    // The first write may come from a worker thread: the signals belong to the main thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        moveToThread(application->thread());
}

PreferenceChanges::~PreferenceChanges() = default;

void PreferenceChanges::follow() {
    if (m_watcher)
        return;
    m_seen = readFiles();
    const QString folder = QFileInfo(PreferenceStore::filePath()).absolutePath();
    QDir().mkpath(folder);
    // Every file is replaced whole on each write, so the folder is what changes.
    m_watcher = std::make_unique<QFileSystemWatcher>(QStringList{folder});
    m_settle = std::make_unique<QTimer>();
    m_settle->setSingleShot(true);
    m_settle->setInterval(50); // a burst of writes is compared once
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_settle.get(),
            qOverload<>(&QTimer::start));
    connect(m_settle.get(), &QTimer::timeout, this, &PreferenceChanges::compareWithFiles);
}

void PreferenceChanges::stored(const QStringList& keys) {
    if (keys.isEmpty())
        return;
    PreferenceChanges* changes = &shared();
    QMetaObject::invokeMethod(
        changes,
        [changes, keys] {
            // Read back as the file watch reads them, so it does not tell these keys again.
            const QHash<QString, QVariant> now = readFiles(keys);
            for (const QString& key : keys) {
                const bool known = changes->m_seen.contains(key);
                if (known == now.contains(key) && changes->m_seen.value(key) == now.value(key))
                    continue; // the same value written again
                if (now.contains(key))
                    changes->m_seen.insert(key, now.value(key));
                else
                    changes->m_seen.remove(key);
                emit changes->changed(key);
            }
        },
        Qt::QueuedConnection);
}

void PreferenceChanges::compareWithFiles() {
    const QHash<QString, QVariant> now = readFiles();
    QStringList changedKeys;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!m_seen.contains(it.key()) || m_seen.value(it.key()) != it.value())
            changedKeys.append(it.key());
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        if (!now.contains(it.key()))
            changedKeys.append(it.key());
    m_seen = now;
    changedKeys.sort();
    for (const QString& key : std::as_const(changedKeys))
        emit changed(key);
}

QHash<QString, QVariant> PreferenceChanges::readFiles(const QStringList& only) {
    QHash<QString, QVariant> values;
    QSettings store(PreferenceStore::filePath(), QSettings::IniFormat);
    const QStringList keys = only.isEmpty() ? store.allKeys() : only;
    const QStringList documents = PreferenceStore::documentKeys();
    for (const QString& key : keys) {
        if (documents.contains(key))
            continue;
        if (store.contains(key))
            values.insert(key, store.value(key));
    }
    for (const QString& key : documents) {
        if (!only.isEmpty() && !only.contains(key))
            continue;
        const QVariant stamp = stampValue(PreferenceStore::documentPath(key));
        if (stamp.isValid())
            values.insert(key, stamp);
    }
    return values;
}
