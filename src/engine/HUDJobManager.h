#pragma once

#include "engine/Job.h"
#include "engine/JobRunner.h"

#include <QList>

class JobManager;

// The background runner: runs the jobs of the drop zone, watched folders and URL commands one
// after another, beside and independent of the main window's runner. It borrows the shared
// JobManager's command builder, so tool locations and encoding settings are the same, and
// records results into the same history. Its progress is the share of jobs reached, shown by
// the notch panel.
class HUDJobManager : public JobRunner {
    Q_OBJECT

public:
    // `commands` builds the tool commands; the shared JobManager unless a test says otherwise.
    explicit HUDJobManager(JobManager& commands, QObject* parent = nullptr);
    ~HUDJobManager() override;

    // The one instance the application shares; made on first use.
    static HUDJobManager& shared();

    // Replaces or extends the job list; callers build the jobs themselves. A job for a file that
    // already has a job waiting or running is dropped.
    void setJobs(const QList<JobPtr>& jobs);
    void appendJobs(const QList<JobPtr>& jobs);
    // The hand-over the drop zone and the watcher use: while a run is going the jobs join it
    // (the list is read afresh before each job); otherwise they replace the list and a run
    // starts.
    void submit(const QList<JobPtr>& jobs);

protected:
    Route chooseRoute(const Job& job) const override;
    BuiltCommand commandFor(const Job& job, const RunSettings& settings) const override;
    bool readsProgress(const Job& job) const override;
    bool retriesAtLowerQuality(OutputKind kind) const override;
    void publishProgress(const JobPtr& job, double fraction) override;
    void jobAnnounced(const JobPtr& job, int position, qsizetype count) override;

private:
    JobManager& m_commands;
};
