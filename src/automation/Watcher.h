#pragma once

#include "automation/FileFacts.h"
#include "automation/FolderMonitor.h"
#include "automation/WatchSetting.h"
#include "engine/Job.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class BackgroundRunner;
class NotchPanel;
class QFileSystemWatcher;

// Turns new files in watched folders into background jobs. One folder monitor per record;
// every reported file is checked against the record as it is stored now, a job is built when
// the record asks for that kind of file, and the jobs collect in a pending queue. Half a second
// after the last addition the whole queue goes to the background runner as one batch.
//
// The monitors report a file once it has appeared under a name and settled (see FolderMonitor),
// so a file that arrives under a temporary name and is then renamed into place is reported under
// each name; only its media name makes a job. Each file is compressed once per folder: a file
// already there when watching began, or already given a job, makes no new job when it is
// renamed. Empty files (placeholders whose content arrives later by a rename) and anything that
// is no regular file make none either.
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

    // How long a new file must be quiet before it is handed over, and the clock that measures
    // it (tests move their own); applies to monitors started afterwards.
    void setSettling(int quietMilliseconds, FolderMonitor::Clock clock = {});

    // Replaces every monitor and restarts the batching; pending jobs stay queued and go on to the
    // runner half a second later. Following the stored list, once begun, goes on.
    void startWatching(const QList<WatchSetting>& records);
    // From now on also follows the stored list as other screens and processes change it:
    // monitors start for added records and end for removed ones. Main thread.
    void followStoredList();
    // Ends every monitor and the following of the stored list.
    void stopWatching();
    // Asks every monitor to look again at its waiting files (after a test clock has moved).
    void recheckMonitors();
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
    // A folder of the stored list is watched now, or no longer, while following the list.
    void folderAdded(const QString& folder);
    void folderRemoved(const QString& folder);
    // A line about a watched folder: it cannot be watched, went away, or holds a name that
    // cannot be used. Emitted on a monitor's thread; without a receiver the line goes to
    // standard output.
    void folderProblem(const QString& line);

private:
    struct WatchedFolder {
        QString recordId;
        QString folder;
        std::unique_ptr<FolderMonitor> monitor;
    };

    void startMonitor(const WatchSetting& record);
    void syncWithStoredList();
    void reportProblem(const QString& line);
    // Whether this file makes a job for the first time in this folder (and now counts as made).
    bool claimOnce(const QString& recordId, const FileIdentity& identity);
    bool isOwnResult(const QString& path) const;
    void handOver();
    // Splits off, from the first job whose file is still being written, the rest of the batch.
    QList<JobPtr> takeUnsettled(QList<JobPtr>& batch);
    // The runner finished a job: a file that changed while it was read is taken again.
    void jobEnded(const JobPtr& job);
    void forgetFinishedJobs();

    mutable QMutex m_mutex; // guards the queue and the collaborators read by monitor threads
    QList<JobPtr> m_jobQueue;
    // The record each folder job was made for, until the runner has finished it, so a job for
    // a file that is still being written, or changed while its job read it, can be made again
    // once the file has settled.
    QHash<QUuid, WatchSetting> m_recordOfJob;
    BackgroundRunner* m_runner = nullptr;
    NotchPanel* m_notchPanel = nullptr;
    std::function<QList<JobPtr>()> m_foregroundJobs;
    // Files each record's folder has had (by record id): there at the start, or given a job.
    QHash<QString, QSet<FileIdentity>> m_claimed;
    // Result paths of jobs handed over lately: a result may appear in a watched folder after
    // the runner has moved on to another list.
    QSet<QString> m_recentOutputs;
    std::deque<QString> m_recentOutputOrder;

    std::vector<WatchedFolder> m_folderWatchers; // main thread
    int m_quietMs = FolderMonitor::defaultQuietMilliseconds;
    FolderMonitor::Clock m_clock;
    std::unique_ptr<QFileSystemWatcher> m_storeWatcher;
    QTimer m_storeSync;
    QTimer m_debounce;
    bool m_subscribed = false;
};
