#pragma once

#include "engine/ImageRoutes.h"
#include "engine/Job.h"
#include "engine/StagingFolders.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ProcessHandle;
class QThread;

// What both runners share: the published state (running flag, job list, current job and
// index, progress), the worker thread that runs the jobs one after another, the steps around
// each job, and stopping. The two runners differ only in the hooks below: which route a job
// takes, how progress is shown, and which jobs are retried at a lower quality.
//
// Published state changes only on the main thread, where the signals are emitted; the worker
// reads it under the mutex.
class JobRunner : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY currentProgressChanged)

public:
    ~JobRunner() override;

    // Starts running every job in the list; `runFinished` tells when it is over. Returns false
    // when a run is already in progress.
    bool run();
    // Stops the run: the running tool is stopped, its partial result removed, and no further
    // job starts.
    void terminate();

    // Runs one job to its end in the calling thread (never the main thread). The result is the
    // job's error, nothing on success.
    std::optional<QString> runJob(const JobPtr& job);

    // The error of a job that was stopped before it finished.
    static QString stoppedMessage();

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

protected:
    JobRunner(const QString& threadName, QObject* parent);

    // How a job is done once its input has passed the checks.
    struct Route {
        enum class Kind { transparentExport, inProcessImage, tool };
        Kind kind = Kind::tool;
        ImageRoute imageRoute = ImageRoute::tool; // for `inProcessImage`
    };
    // The one place each runner decides the route of a job.
    virtual Route chooseRoute(const Job& job) const = 0;
    // The tool command of a job on the tool route, with the run's settings.
    virtual BuiltCommand commandFor(const Job& job, const RunSettings& settings) const = 0;
    // Whether a tool job gets a progress reader.
    virtual bool readsProgress(const Job& job) const = 0;
    // Whether a job of this kind is run again at a lower quality when its result is no smaller.
    virtual bool retriesAtLowerQuality(OutputKind kind) const = 0;
    // A progress fraction read from the tool, on the main thread.
    virtual void publishProgress(const JobPtr& job, double fraction) = 0;
    // On the main thread, once a job has been announced as the current one.
    virtual void jobAnnounced(const JobPtr& job, int position, qsizetype count);
    // On the main thread, as a run starts and as it ends.
    virtual void runStarting() {}
    virtual void runEnding() {}

    void setStatus(const JobPtr& job, const QString& status);
    void setCurrentProgress(double progress);
    // A change for the main thread. From the worker, changes made between two tools are held
    // and sent together once the next tool or encoder has started (or the run ends), in the
    // order they were made; while a tool or encoder works they go at once. Between tools the
    // worker then has a core to itself: the main thread and the history writer wake while the
    // tool starts, not while the worker prepares it.
    void onMainThread(std::function<void()> change);

    // The job list, for the runners' own ways of filling it; each emits `jobsChanged`. A file
    // named twice (however it is named) gets one job: a job whose file is already listed is
    // dropped, compared with every listed job or, with `onlyUnfinished`, with those this run
    // has not finished yet (so a file sent again after its job ran runs again).
    void replaceJobs(const QList<JobPtr>& jobs);
    void appendUniqueJobs(const QList<JobPtr>& jobs, bool onlyUnfinished);

private:
    void startWorker(qsizetype from);
    void runLoop(qsizetype from);
    void finishRun();
    void afterJob(const JobPtr& job);
    std::optional<QString> runRoute(const JobPtr& job);
    std::optional<QString> runToolRoute(const JobPtr& job);
    std::optional<QString> runTransparentExport(const JobPtr& job);
    std::function<void(ProcessHandle*)> processTracker();
    // On the worker: what was held goes to the main thread, and later changes go at once until
    // holdChanges() (a tool or encoder is at work).
    void sendHeldChanges();
    void holdChanges();

    const QString m_threadName;
    mutable QMutex m_mutex; // guards the published state for readers on the worker thread
    bool m_isRunning = false;
    QList<JobPtr> m_jobs;
    std::optional<int> m_currentIndex;
    JobPtr m_currentJob;
    qsizetype m_position = 0; // the worker's place in the list: jobs before it have finished
    JobPtr m_workingJob;      // the job the worker is on, as soon as it takes it
    double m_currentProgress = 0;

    std::atomic<bool> m_isTerminated = false;
    ProcessHandle* m_currentProcess = nullptr; // guarded by m_mutex; lives on the worker thread
    std::unique_ptr<QThread> m_worker;
    StagingFolders m_staging; // the run's private output folders
    RunSettings m_settings;   // read as the run starts; the worker reads no preference
    // The worker's changes not sent yet, and whether they go at once (worker thread only).
    QList<std::function<void()>> m_heldChanges;
    bool m_sendsChangesAtOnce = false;
};
