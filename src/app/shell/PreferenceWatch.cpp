/*
 * Turns change events from the preference folder into the changed signal, restarting a 50 ms
 * single-shot timer on each event.
 */
#include "app/shell/PreferenceWatch.h"

#include "settings/PreferenceStore.h"

#include <QDir>
#include <QFileInfo>

PreferenceWatch::PreferenceWatch(QObject* parent) : QObject(parent) {
    const QString folder = QFileInfo(PreferenceStore::filePath()).absolutePath();
    // A missing folder cannot be watched.
    QDir().mkpath(folder);
    m_watcher.addPath(folder);
    m_settle.setSingleShot(true);
    m_settle.setInterval(50);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, &PreferenceWatch::changed);
}
