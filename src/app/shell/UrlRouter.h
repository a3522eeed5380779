#pragma once

#include "app/shell/Scheduler.h"
#include "engine/Job.h"

#include <QList>
#include <QStringList>

#include <functional>

// URLs and files handed to the application (a second launch, the desktop's "open with") become
// background jobs: a quarter second later each URL is read by the URL-command parser in order,
// and all jobs found go to the watcher's queue in one append, from which the background runner
// takes them.
class UrlRouter {
public:
    static constexpr int routingDelayMs = 250;

    using JobsForURL = std::function<QList<JobPtr>(const QString& urlText)>;
    using AppendJobs = std::function<void(const QList<JobPtr>& jobs)>;

    // The shared parser and watcher unless a test says otherwise.
    UrlRouter(Scheduler schedule, JobsForURL jobsForURL = {}, AppendJobs append = {});

    void route(const QStringList& targets);

    // A command-line argument as URL text: URLs as given, paths as file URLs of the absolute
    // path (relative to `workingFolder`).
    static QString urlText(const QString& argument, const QString& workingFolder);

private:
    Scheduler m_schedule;
    JobsForURL m_jobsForURL;
    AppendJobs m_append;
};
