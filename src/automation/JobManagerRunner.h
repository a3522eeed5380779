#pragma once

#include "automation/BackgroundRunner.h"

#include <QMutex>
#include <QSet>

#include <memory>

class JobManager;

// A background runner made of a private `JobManager`, for the command line. It makes sure no
// handed-over job is lost: a file sent again after its job ran (the manager's list refuses a
// second job for the same input) runs again in a follow-up pass.
class JobManagerRunner : public BackgroundRunner {
    Q_OBJECT
public:
    // Uses `manager` when given (not owned), otherwise a manager of its own.
    explicit JobManagerRunner(JobManager* manager = nullptr, QObject* parent = nullptr);
    ~JobManagerRunner() override;

    bool isRunning() const override;
    void appendJobs(const QList<JobPtr>& jobs) override;
    void replaceJobsAndRun(const QList<JobPtr>& jobs) override;
    void terminate() override;
    QList<JobPtr> jobs() const override;

    JobManager& manager() { return *m_manager; }

private:
    void add(const QList<JobPtr>& jobs);
    void onRunFinished();

    std::unique_ptr<JobManager> m_owned;
    JobManager* m_manager;
    QSet<const Job*> m_finished;
    mutable QMutex m_deferredMutex; // `jobs` is read from other threads
    QList<JobPtr> m_deferred;       // refused by the manager's list; run in the next pass
    bool m_terminated = false;
    bool m_running = false; // from the first pass to the end of the last follow-up
};
