#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QFileSystemWatcher;
class QTimer;

// Which preference keys changed, one signal per key, on the main thread: this process's writes
// as soon as they are stored (whatever thread wrote them), and once follow() has been called,
// other processes' writes as their files change on disk. A key is told once per change, not once
// per write of the same value, so a history write during a run tells the history keys alone.
class PreferenceChanges : public QObject {
    Q_OBJECT
public:
    static PreferenceChanges& shared();
    ~PreferenceChanges() override;

    // Starts following the store's files for other processes' writes (main thread, with an
    // event loop).
    void follow();

    // From the store, after a write of these keys was stored (any thread).
    static void stored(const QStringList& keys);

signals:
    void changed(const QString& key);

private:
    PreferenceChanges();
    // Reads what the files hold now and tells every key whose value differs from what was seen.
    void compareWithFiles();
    // The keys' values as the files hold them; a document key by its file's stamp.
    static QHash<QString, QVariant> readFiles(const QStringList& only = {});

    QHash<QString, QVariant> m_seen;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::unique_ptr<QTimer> m_settle;
};
