#pragma once

#include "automation/WatchSetting.h"
#include "model/Job.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class BackgroundRunner;
class FolderMonitor;
class NotchPanel;

// Turns new files in watched folders into background jobs. One folder monitor per record;
// every reported file is checked against the record as it is stored now, a job is built when
// the record asks for that kind of file, and the jobs collect in a pending queue. Half a second
// after the last addition the whole queue goes to the background runner as one batch.
//
// Monitors report from their own threads, in parallel; the pending queue is guarded, and each
// folder's jobs keep the order its monitor reported them in. Hand-over runs on the main thread.
class Watcher : public QObject {
    Q_OBJECT
public:
    static constexpr int debounceMilliseconds = 500;

    explicit Watcher(QObject* parent = nullptr);
    ~Watcher() override;

    // The one instance the application shares; made on first use (on the main thread).
    static Watcher& shared();

    // Where batches go; set before the first batch. Without a runner, jobs stay queued.
    void setRunner(BackgroundRunner* runner);
    void setNotchPanel(NotchPanel* panel);
    // The main window's runner, whose listed results are not compressed again. Called from the
    // monitors' threads, so it must be safe there.
    void setForegroundJobs(std::function<QList<JobPtr>()> jobs);

    // Replaces every monitor and restarts the batching; pending jobs stay queued.
    void startWatching(const QList<WatchSetting>& records);
    void stopWatching();
    int monitorCount() const;
    // Counted changes and CPU time of all monitors' listing diffs, summed (for benchmarks).
    std::pair<quint64, quint64> monitorChangesAndCpuNanoseconds() const;

    // Adds jobs to the pending queue (URL commands use this too); any thread.
    void addJobs(const QList<JobPtr>& jobs);
    QList<JobPtr> pendingJobs() const;

    // The monitors' callback: `path` is new in the folder of `record`. Virtual so tests can
    // see the order in which monitors report.
    virtual void handleNewFile(const QString& path, const WatchSetting& record);
    // The job a stored record asks for a new file, or nothing for files it does not want.
    static JobPtr jobForNewFile(const QString& path, const WatchSetting& record);

signals:
    // A batch went to the runner (after the runner was told).
    void handedOver(const QList<JobPtr>& jobs);

private:
    bool isOwnResult(const QString& path) const;
    void handOver();
    // Splits off, from the first job whose file is still being written, the rest of the batch.
    QList<JobPtr> takeUnsettled(QList<JobPtr>& batch);

    mutable QMutex m_mutex; // guards the queue and the collaborators read by monitor threads
    QList<JobPtr> m_jobQueue;
    // The record each folder job was made for, so a job for a file that is still being written
    // can be made again once the file has settled.
    QHash<QUuid, WatchSetting> m_recordOfJob;
    BackgroundRunner* m_runner = nullptr;
    NotchPanel* m_notchPanel = nullptr;
    std::function<QList<JobPtr>()> m_foregroundJobs;

    std::vector<std::unique_ptr<FolderMonitor>> m_folderWatchers; // main thread
    QTimer m_debounce;
    bool m_subscribed = false;
};
