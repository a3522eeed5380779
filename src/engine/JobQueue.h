#pragma once

#include "engine/ImageRoutes.h"
#include "engine/Job.h"
#include "engine/JobSlot.h"
#include "engine/OutputClaims.h"
#include "engine/RunPolicy.h"
#include "engine/StagingFolders.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProcessHandle;
class StandInLease;

// A list of jobs and the run that works through it: each job's checks, its route (a tool, an
// in-process encoder or the transparent export), the lower-quality retry, publishing its result
// and the steps after it. A run takes up to "maxConcurrentJobs" jobs at once, each on a slot
// thread of its own (SlotRules says which jobs may run beside which); with one slot the jobs go
// one after another. The application has two queues, the main window's and the background one
// of the drop zone, watched folders and URL commands; they differ only in their RunPolicy.
//
// Published state (running flag, job list, running jobs, current job and index, progress)
// changes only on the main thread, where the signals are emitted; the slots read it under the
// mutex.
class JobQueue : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY currentProgressChanged)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY overallProgressChanged)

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
    // Stops the run: every running tool is stopped, the partial results removed, and no further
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
    // The jobs running now, in list order; at most one when the run takes one job at a time.
    QList<JobPtr> runningJobs() const;
    // The current job is the first of the running ones (or, between two jobs, the last that
    // ran); its 1-based place in the list.
    std::optional<int> currentIndex() const;
    JobPtr currentJob() const;
    // The current job's progress (the background policy: the share of jobs reached, while no
    // video shows its own).
    double currentProgress() const;
    // The finished work of the run, 0 to 1: the jobs that ended and the parts of running ones.
    double overallProgress() const;
    // The jobs of this run that have ended, failed ones included.
    int finishedCount() const;
    // How many jobs the run (or the last one) takes at once.
    int slotCount() const;
    // The input URLs of the listed jobs, in order.
    QList<QUrl> inputFileURLs() const;
    // The share of jobs finished, in whole percent, while a job runs.
    std::optional<int> completedPercent() const;

signals:
    void isRunningChanged(bool running);
    void jobsChanged();
    void currentJobChanged();
    void currentIndexChanged();
    void currentProgressChanged(double progress);
    void overallProgressChanged(double progress);
    void runningJobsChanged();
    void jobStatusChanged(const JobPtr& job);
    void jobProgressChanged(const JobPtr& job);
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
    bool takesOneAtATime() const { return m_slotCount <= 1; }

    // On the main thread: a progress fraction read from a tool, and a job's start and end.
    void publishProgress(const JobPtr& job, double fraction);
    void jobStarted(const JobPtr& job, int position, qsizetype count);
    void jobEnded(const JobPtr& job);
    void jobAnnounced(const JobPtr& job, int position, qsizetype count);
    // The overall progress from the finished and running jobs; with several slots also the
    // launcher entry's bar and count.
    void updateOverallProgress();

    void setStatus(const JobPtr& job, const QString& status);
    void setCurrentProgress(double progress);
    // A change for the main thread. From a slot, changes made between two tools are held and
    // sent together once the next tool or encoder has started (or the slot ends), in the order
    // they were made; while a tool or encoder works they go at once. Between tools the slot
    // then has a core to itself: the main thread and the history writer wake while the tool
    // starts, not while the slot prepares it.
    void onMainThread(std::function<void()> change);

    // The slots. `startSlots` runs on the main thread; each slot takes jobs until none is left
    // for it, and the last one to end finishes the run.
    void startSlots(int count);
    void addSlotsForWaitingJobs();
    void slotLoop(JobSlot& slot);
    // Under the mutex: the next job the slot may start (waiting while the rules hold every
    // waiting job back), or null when the run has nothing more for it.
    JobPtr takeNextJob(JobSlot& slot);
    SlotClass slotClassOf(const Job& job);
    QList<SlotClass> runningClasses() const;
    qsizetype waitingCount() const;
    void runTakenJob(JobSlot& slot, const JobPtr& job);
    void finishRun();

    // Runs one job to its end on a slot. The result is the job's error, nothing on success.
    std::optional<QString> runJob(JobSlot& slot, const JobPtr& job, StandInLease& standIn);
    void afterJob(const JobPtr& job);
    std::optional<QString> runRoute(const JobPtr& job);
    std::optional<QString> runToolRoute(const JobPtr& job);
    std::optional<QString> runTransparentExport(const JobPtr& job);
    std::function<void(ProcessHandle*)> processTracker();
    // On a slot: what was held goes to the main thread, and later changes go at once until
    // holdChanges() (a tool or encoder is at work).
    void sendHeldChanges();
    void holdChanges();

    const RunPolicy m_policy;
    CommandBuilder m_commandBuilder;
    mutable QMutex m_mutex; // guards the published state and the slots' shared state
    // Published state.
    bool m_isRunning = false;
    QList<JobPtr> m_jobs;
    QList<JobPtr> m_runningJobs;
    std::optional<int> m_currentIndex;
    JobPtr m_currentJob;
    double m_currentProgress = 0;
    double m_overallProgress = 0;
    int m_finishedCount = 0;
    std::optional<int> m_launcherCount; // the count the launcher entry shows, beside one another

    // The slots' shared state, under the mutex.
    std::vector<std::unique_ptr<JobSlot>> m_slots;
    int m_activeSlots = 0;            // slots whose thread has not ended its loop
    QWaitCondition m_turnMayHaveCome; // a job ended, jobs were added or the run stops
    QSet<QUuid> m_takenJobs;          // taken by a slot in this run
    QSet<QUuid> m_endedJobs;          // ended in this run, stopped ones included
    QHash<QUuid, SlotClass> m_slotClasses;
    qsizetype m_firstWaiting = 0; // every job before it has been taken
    OutputClaims m_claims;

    std::atomic<bool> m_isTerminated = false;
    int m_slotCount = 1; // for this run, fixed as it starts
    int m_cores = 1;
    StagingFolders m_staging; // the run's private output folders
    RunSettings m_settings;   // read as the run starts; the slots read no preference
};
