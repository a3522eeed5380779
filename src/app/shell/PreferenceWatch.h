#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Tells when the preference store changed on disk, whoever wrote it (a settings screen, the
// runner, another Ovalith process). Files are replaced on every write, so the folder is
// watched; bursts of writes are reported once.
class PreferenceWatch : public QObject {
    Q_OBJECT
public:
    explicit PreferenceWatch(QObject* parent = nullptr);

    // Reports at once, as a change on disk would (for writes this process makes itself).
    void notifyNow() { emit changed(); }

signals:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
