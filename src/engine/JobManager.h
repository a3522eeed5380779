#pragma once

#include "engine/BuiltCommand.h"
#include "engine/JobOptions.h"
#include "engine/ToolRoute.h"
#include "model/Job.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class ProcessHandle;
class QThread;

// The runner behind the main window and `ovalith compress`: holds the job list, runs the jobs
// one after another on a worker thread and publishes what it is doing. Its published state
// changes only on the main thread, where its signals are emitted.
class JobManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(double currentProgress READ currentProgress NOTIFY currentProgressChanged)

public:
    explicit JobManager(QObject* parent = nullptr);
    ~JobManager() override;

    // The one instance the application shares; made on first use.
    static JobManager& shared();

    // One job per supported input, in order, with the output options of its kind of file.
    // Unsupported files have no job kind and are skipped; callers filter them beforehand.
    QList<JobPtr> makeJobs(const QList<QUrl>& inputFileURLs, const JobOptions& options) const;
    // Appends the jobs whose input is not already in the list. A run picks them up in the
    // same pass.
    void addJobs(const QList<JobPtr>& jobs);
    void clearJobs();

    // Starts running every job in the list; `runFinished` tells when it is over. Returns false
    // when a run is already in progress.
    bool run();
    // Stops the run: the running tool is stopped, its partial result removed, and no further
    // job starts.
    void terminate();

    // Runs one job to its end in the calling thread (never the main thread). The result is the
    // job's error, nothing on success.
    std::optional<QString> runJob(const JobPtr& job, bool isRetry);
    // The tool command for a job; launches nothing.
    // Virtual so tests of the runner itself can launch a stand-in tool.
    virtual BuiltCommand buildProcess(const Job& job) const;

    bool isRunning() const;
    QList<QUrl> inputFileURLs() const;
    QList<JobPtr> jobs() const;
    std::optional<int> currentIndex() const;
    JobPtr currentJob() const;
    double currentProgress() const;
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
    void runLoop();
    void finishRun();
    std::optional<QString> runToolRoute(const JobPtr& job, bool isRetry);
    std::optional<QString> runTransparentExport(const JobPtr& job);
    ToolRoute::Hooks toolHooks(const JobPtr& job);
    void publishProgress(const JobPtr& job, double fraction);
    void setStatus(const JobPtr& job, const QString& status);
    void setCurrentProgress(double progress);
    void onMainThread(std::function<void()> change);

    mutable QMutex m_mutex; // guards the published state for readers on the worker thread
    bool m_isRunning = false;
    QList<QUrl> m_inputFileURLs;
    QList<JobPtr> m_jobs;
    std::optional<int> m_currentIndex;
    JobPtr m_currentJob;
    double m_currentProgress = 0;

    std::atomic<bool> m_isTerminated = false;
    ProcessHandle* m_currentProcess = nullptr; // guarded by m_mutex; lives on the worker thread
    std::unique_ptr<QThread> m_worker;
};
