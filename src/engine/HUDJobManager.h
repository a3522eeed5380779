#pragma once

#include "model/Job.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class JobManager;
class ProcessHandle;
class QThread;

// The background runner: runs the jobs of the drop zone, watched folders and URL commands one
// after another, beside and independent of the main window's runner. It borrows the shared
// JobManager's command builder, so tool locations and encoding settings are the same, and
// records results into the same history. Its progress is the share of jobs reached, shown by
// the notch panel. Published state changes only on the main thread, where its signals are
// emitted.
class HUDJobManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY currentProgressChanged)

public:
    // `commands` builds the tool commands; the shared JobManager unless a test says otherwise.
    explicit HUDJobManager(JobManager& commands, QObject* parent = nullptr);
    ~HUDJobManager() override;

    // The one instance the application shares; made on first use.
    static HUDJobManager& shared();

    // Replaces or extends the job list; callers build the jobs themselves.
    void setJobs(const QList<JobPtr>& jobs);
    void appendJobs(const QList<JobPtr>& jobs);
    // The hand-over the drop zone and the watcher use: while a run is going the jobs join it
    // (the list is read afresh before each job); otherwise they replace the list and a run
    // starts.
    void submit(const QList<JobPtr>& jobs);

    // Starts running every job in the list; `runFinished` tells when it is over. Returns false
    // when a run is already in progress.
    bool run();
    // Stops the run: the running tool is stopped, its partial result removed, and no further
    // job starts.
    void terminate();

    // Runs one job to its end in the calling thread (never the main thread). The result is the
    // job's error, nothing on success.
    std::optional<QString> runJob(const JobPtr& job, bool isRetry);

    bool isRunning() const;
    QList<JobPtr> jobs() const;
    std::optional<int> currentIndex() const;
    JobPtr currentJob() const;
    double currentProgress() const;

signals:
    void isRunningChanged(bool running);
    void jobsChanged();
    void currentJobChanged();
    void currentIndexChanged();
    void currentProgressChanged(double progress);
    void jobStatusChanged(const JobPtr& job);
    void jobFinished(const JobPtr& job);
    void runFinished(const QList<JobPtr>& jobs);

private:
    void runLoop();
    void finishRun();
    std::optional<QString> runToolRoute(const JobPtr& job, bool isRetry);
    void publishProgress(const JobPtr& job, double fraction);
    void setStatus(const JobPtr& job, const QString& status);
    void setCurrentProgress(double progress);
    void onMainThread(std::function<void()> change);

    JobManager& m_commands;

    mutable QMutex m_mutex; // guards the published state for readers on the worker thread
    bool m_isRunning = false;
    QList<JobPtr> m_jobs;
    std::optional<int> m_currentIndex;
    JobPtr m_currentJob;
    double m_currentProgress = 0;

    std::atomic<bool> m_isTerminated = false;
    ProcessHandle* m_currentProcess = nullptr; // guarded by m_mutex; lives on the worker thread
    std::unique_ptr<QThread> m_worker;
};
