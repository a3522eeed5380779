#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Watches one folder and reports each entry that is new in it, by full path. It compares
// successive listings of the folder's names; it knows nothing of media or settings.
//
// Events come from inotify and are handled on the monitor's own thread ("FolderMonitorQueue"),
// one at a time: everything inotify has queued when the thread wakes counts as one change, so a
// burst of files costs one listing per wake-up, not one per file. Monitors of different folders
// run in parallel, so the callback is called from several threads at once.
class FolderMonitor {
public:
    using Callback = std::function<void(const QString& path)>;

    explicit FolderMonitor(const QString& folderPath);
    ~FolderMonitor(); // cancels
    FolderMonitor(const FolderMonitor&) = delete;
    FolderMonitor& operator=(const FolderMonitor&) = delete;

    QString monitoredFolderPath() const { return m_folderPath; }

    // Lists the folder once; entries present now are never reported.
    void fetchFileList();
    // Starts watching; `onNewEntry` is called on the monitor's thread once per new entry. When
    // the folder cannot be watched, "Unable to open file descriptor." is written to standard
    // output and the monitor stays inert.
    void startMonitoring(Callback onNewEntry);
    // Stops the event source and closes the descriptors. No callback runs after it returns
    // (called from the callback itself, it only stops further reports).
    void cancel();
    bool isMonitoring() const { return m_thread.joinable(); }

    // What the change handling has cost so far: counted changes and thread CPU time.
    struct Stats {
        quint64 changes = 0;
        quint64 cpuNanoseconds = 0;
    };
    Stats stats() const { return {m_changes.load(), m_cpuNanoseconds.load()}; }

    // The rule deciding whether a change of listing counts, and which names it reports: names
    // new in `listing`, in its order, when the count changed or a "name.crdownload" became
    // "name"; nothing otherwise.
    static QList<QByteArray> newEntries(const QSet<QByteArray>& last, qsizetype lastCount,
                                        const QList<QByteArray>& listing,
                                        const QSet<QByteArray>& listingSet);

private:
    void loop();
    void handleChange();
    void report(const QString& line) const;

    const QString m_folderPath;
    QList<QByteArray> m_lastFileList; // touched by one thread at a time
    QSet<QByteArray> m_lastFileSet;
    Callback m_callback;
    int m_inotifyFd = -1;
    int m_stopFd = -1;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
    std::atomic<quint64> m_changes = 0;
    std::atomic<quint64> m_cpuNanoseconds = 0;
};
