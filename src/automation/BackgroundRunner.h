#pragma once

#include "engine/Job.h"

#include <QList>
#include <QObject>

// The background runner as the watcher and the URL commands see it: the one that runs dropped,
// watched and URL-command jobs without the main window. The watcher hands over a batch in one
// of two ways: while a run is going on, the jobs are appended and the running pass picks them
// up; otherwise they replace the listed jobs and a run starts.
//
// All calls but `jobs` come from the main thread; the signals are emitted there too.
class BackgroundRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;
    // While running: the jobs join the running pass. An implementation must not lose them even
    // when the pass is just ending.
    virtual void appendJobs(const QList<JobPtr>& jobs) = 0;
    // While not running: the jobs become the list and a run starts.
    virtual void replaceJobsAndRun(const QList<JobPtr>& jobs) = 0;
    // Stops the run: the running tool is stopped and its partial output removed.
    virtual void terminate() = 0;
    // The listed jobs; callable from any thread (the watcher's monitors read it to recognise
    // results the application itself writes).
    virtual QList<JobPtr> jobs() const = 0;

signals:
    void jobFinished(const JobPtr& job);
    void runFinished();
};
