#pragma once

#include "engine/Job.h"
#include "engine/JobRunner.h"
#include "model/OptionSet.h"
#include "process/BuiltCommand.h"

#include <QList>
#include <QUrl>

#include <optional>

// The runner behind the main window and `ovalith compress`: holds the job list, runs the jobs
// one after another on a worker thread and publishes what it is doing, with progress on the
// launcher icon. The background runner borrows its command builder.
class JobManager : public JobRunner {
    Q_OBJECT

public:
    explicit JobManager(QObject* parent = nullptr);
    ~JobManager() override;

    // The one instance the application shares; made on first use.
    static JobManager& shared();

    // One job per supported input, in order, with the output options of its kind of file.
    // Unsupported files have no job kind and are skipped; callers filter them beforehand.
    // `namesOnly` settles the names without touching the disk, for a preview of a run.
    QList<JobPtr> makeJobs(const QList<QUrl>& inputFileURLs, const OptionSet& options,
                           JobSetUp setUp = JobSetUp::full) const;
    // Appends the jobs whose input is not already in the list (however the file is named). A
    // run picks them up in the same pass.
    void addJobs(const QList<JobPtr>& jobs);
    void clearJobs();

    // The tool command for a job with a run's settings; launches nothing.
    // Virtual so tests of the runner itself can launch a stand-in tool.
    virtual BuiltCommand buildProcess(const Job& job, const RunSettings& settings) const;

    // The input URLs of the listed jobs, in order.
    QList<QUrl> inputFileURLs() const;
    // The share of jobs finished before the running one, in whole percent.
    std::optional<int> completedPercent() const;

protected:
    Route chooseRoute(const Job& job) const override;
    BuiltCommand commandFor(const Job& job, const RunSettings& settings) const override {
        return buildProcess(job, settings);
    }
    bool readsProgress(const Job& job) const override;
    bool retriesAtLowerQuality(OutputKind kind) const override;
    void publishProgress(const JobPtr& job, double fraction) override;
    void jobAnnounced(const JobPtr& job, int position, qsizetype count) override;
    void runStarting() override;
    void runEnding() override;
};
