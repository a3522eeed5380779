#pragma once

#include "engine/ImageRoutes.h"
#include "engine/Job.h"
#include "engine/RunPolicy.h"
#include "engine/StagingFolders.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ProcessHandle;
class StandInLease;
class QThread;

// A list of jobs and the run that works through it, one job after another on a worker thread:
// each job's checks, its route (a tool, an in-process encoder or the transparent export), the
// lower-quality retry, publishing its result and the steps after it. The application has two,
// the main window's and the background one of the drop zone, watched folders and URL commands;
// they differ only in their RunPolicy.
//
// Published state (running flag, job list, current job and index, progress) changes only on
// the main thread, where the signals are emitted; the worker reads it under the mutex.
class JobQueue : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY currentProgressChanged)

public:
    explicit JobQueue(RunPolicy policy = RunPolicy::mainWindow(), QObject* parent = nullptr);
    ~JobQueue() override;

    // The main window's queue, also used by `ovalith compress`; made on first use.
    static JobQueue& mainWindow();
    // The background queue of the drop zone, watched folders and URL commands; made on first
    // use.
    static JobQueue& background();

    const RunPolicy& policy() const { return m_policy; }

    // The job list. A file named twice (however it is named) gets one job: a job whose file is
    // already listed is dropped, compared with every listed job or, when the policy runs sent
    // files again, with those this run has not finished yet. Jobs added during a run are run in
    // it, in the order given.
    void setJobs(const QList<JobPtr>& jobs);
    void addJobs(const QList<JobPtr>& jobs);
    void clearJobs() { setJobs({}); }
    // The hand-over of the background entry points: while a run is going the jobs join it;
    // otherwise they replace the list and a run starts.
    void submit(const QList<JobPtr>& jobs);

    // Starts running every job in the list; `runFinished` tells when it is over. Returns false
    // when a run is already in progress.
    bool run();
    // Stops the run: the running tool is stopped, its partial result removed, and no further
    // job starts.
    void terminate();

    // The error of a job that was stopped before it finished.
    static QString stoppedMessage();

    // How the tool command of a job is made; ToolCommand unless a test runs a stand-in tool.
    using CommandBuilder = std::function<BuiltCommand(const Job&, const RunSettings&)>;
    void setCommandBuilder(CommandBuilder builder) { m_commandBuilder = std::move(builder); }
    // The tool command for a job with a run's settings; launches nothing.
    BuiltCommand buildProcess(const Job& job, const RunSettings& settings) const;

    bool isRunning() const;
    QList<JobPtr> jobs() const;
    std::optional<int> currentIndex() const;
    JobPtr currentJob() const;
    double currentProgress() const;
    // The input URLs of the listed jobs, in order.
    QList<QUrl> inputFileURLs() const;
    // The share of jobs finished before the running one, in whole percent.
    std::optional<int> completedPercent() const;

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
    // How a job is done once its input has passed the checks.
    struct Route {
        enum class Kind { transparentExport, inProcessImage, tool };
        Kind kind = Kind::tool;
        ImageRoute imageRoute = ImageRoute::tool; // for `inProcessImage`
    };
    Route chooseRoute(const Job& job) const;
    bool readsProgress(const Job& job) const;
    // On the main thread: a progress fraction read from the tool, and a job announced as the
    // current one.
    void publishProgress(const JobPtr& job, double fraction);
    void jobAnnounced(const JobPtr& job, int position, qsizetype count);

    void setStatus(const JobPtr& job, const QString& status);
    void setCurrentProgress(double progress);
    // A change for the main thread. From the worker, changes made between two tools are held
    // and sent together once the next tool or encoder has started (or the run ends), in the
    // order they were made; while a tool or encoder works they go at once. Between tools the
    // worker then has a core to itself: the main thread and the history writer wake while the
    // tool starts, not while the worker prepares it.
    void onMainThread(std::function<void()> change);

    // Runs one job to its end on the worker. The result is the job's error, nothing on success.
    std::optional<QString> runJob(const JobPtr& job, StandInLease& standIn);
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

    const RunPolicy m_policy;
    CommandBuilder m_commandBuilder;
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
