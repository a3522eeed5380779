#pragma once

#include "automation/BackgroundRunner.h"

class JobQueue;

// The background runner the watcher, the drop zone, the URL commands and `ovalith open`/`watch`
// hand their jobs to: a job queue (the application's background one, or one of a test's).
// Jobs appended while a pass is going, even as it ends, run in that pass.
class QueueRunner : public BackgroundRunner {
    Q_OBJECT
public:
    explicit QueueRunner(JobQueue& queue, QObject* parent = nullptr);

    bool isRunning() const override;
    void appendJobs(const QList<JobPtr>& jobs) override;
    void replaceJobsAndRun(const QList<JobPtr>& jobs) override;
    void terminate() override;
    QList<JobPtr> jobs() const override;

private:
    JobQueue& m_queue;
};
