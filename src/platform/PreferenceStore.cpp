#include "platform/PreferenceStore.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace PreferenceStore {

namespace {

QRecursiveMutex& storeMutex() {
    static QRecursiveMutex mutex;
    return mutex;
}

QHash<QString, QVariant>& overrides() {
    static QHash<QString, QVariant> map;
    return map;
}

QSettings openStore() {
    return QSettings(filePath(), QSettings::IniFormat);
}

} // namespace

QString filePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u"/ovalith/ovalith.conf"_s;
}

std::optional<QVariant> value(const QString& key) {
    QMutexLocker lock(&storeMutex());
    if (auto it = overrides().constFind(key); it != overrides().cend())
        return *it;
    QSettings store = openStore();
    store.sync(); // pick up writes made by other processes since the last read
    if (!store.contains(key))
        return std::nullopt;
    return store.value(key);
}

void setValue(const QString& key, const QVariant& value) {
    QMutexLocker lock(&storeMutex());
    QSettings store = openStore();
    store.setValue(key, value);
    store.sync();
}

void remove(const QString& key) {
    QMutexLocker lock(&storeMutex());
    QSettings store = openStore();
    store.remove(key);
    store.sync();
}

void setOverride(const QString& key, const QVariant& value) {
    QMutexLocker lock(&storeMutex());
    overrides().insert(key, value);
}

void clearOverrides() {
    QMutexLocker lock(&storeMutex());
    overrides().clear();
}

void update(const std::function<void()>& change) {
    QMutexLocker lock(&storeMutex());
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile fileLock(path + u".update-lock"_s);
    fileLock.setStaleLockTime(30000);
    const bool locked = fileLock.lock();
    change();
    if (locked)
        fileLock.unlock();
}

} // namespace PreferenceStore
