/*
 * Runs jobs through a JobManager pass by pass until no deferred job is left. The finished-job
 * signal fills m_finished, add compares that set with the manager's list to sort out the refused
 * jobs, and onRunFinished starts another pass with the deferred ones. Listeners therefore see one
 * runFinished for the whole chain of passes.
 */
#include "automation/JobManagerRunner.h"

#include "engine/JobManager.h"
#include "engine/UniqueInputs.h"

JobManagerRunner::JobManagerRunner(JobManager* manager, QObject* parent)
    : BackgroundRunner(parent), m_owned(manager ? nullptr : std::make_unique<JobManager>()),
      m_manager(manager ? manager : m_owned.get()) {
    connect(m_manager, &JobManager::jobFinished, this, [this](const JobPtr& job) {
        // Recorded before the signal goes out, so a listener that sends the same file again at
        // once finds it counted as finished.
        m_finished.insert(job.get());
        emit jobFinished(job);
    });
    connect(m_manager, &JobManager::runFinished, this, &JobManagerRunner::onRunFinished);
}

JobManagerRunner::~JobManagerRunner() = default;

bool JobManagerRunner::isRunning() const {
    return m_running;
}

void JobManagerRunner::add(const QList<JobPtr>& jobs) {
    const QList<JobPtr> unique = UniqueInputs::withoutDuplicates(jobs);
    m_manager->addJobs(unique);
    // A job the list refused names a file that is listed already. If that job has finished, the
    // file was sent again and runs again in a follow-up pass; if not, it runs once.
    QSet<const Job*> listed;
    // Example: a.png has run and arrives again as a new Job. The list keeps the old object, so the
    // new pointer is not in `listed`, its key is found here, and it is deferred.
    QSet<QString> finishedFiles;
    for (const JobPtr& job : m_manager->jobs()) {
        listed.insert(job.get());
        if (m_finished.contains(job.get()))
            finishedFiles.insert(UniqueInputs::keyOf(*job));
    }
    QMutexLocker lock(&m_deferredMutex);
    for (const JobPtr& job : unique) {
        if (listed.contains(job.get()))
            continue;
        if (finishedFiles.contains(UniqueInputs::keyOf(*job)))
            m_deferred.append(job);
        else
            UniqueInputs::releaseStandIn(*job);
    }
}

void JobManagerRunner::appendJobs(const QList<JobPtr>& jobs) {
    if (!m_running) {
        replaceJobsAndRun(jobs);
        return;
    }
    add(jobs);
}

void JobManagerRunner::replaceJobsAndRun(const QList<JobPtr>& jobs) {
    m_terminated = false;
    m_finished.clear();
    m_manager->clearJobs();
    add(jobs);
    m_running = m_manager->run();
}

void JobManagerRunner::terminate() {
    if (!m_running)
        return;
    // Set before the manager is stopped, so a runFinished that follows cannot start a follow-up
    // pass.
    m_terminated = true;
    {
        QMutexLocker lock(&m_deferredMutex);
        m_deferred.clear();
    }
    m_manager->terminate();
}

QList<JobPtr> JobManagerRunner::jobs() const {
    QList<JobPtr> listed = m_manager->jobs();
    QMutexLocker lock(&m_deferredMutex);
    return listed + m_deferred;
}

void JobManagerRunner::onRunFinished() {
    if (!m_terminated) {
        // Taken out under the lock but run after its release, since add locks the same mutex,
        // which is not recursive.
        QList<JobPtr> left;
        {
            QMutexLocker lock(&m_deferredMutex);
            left = std::exchange(m_deferred, {});
        }
        if (!left.isEmpty()) {
            replaceJobsAndRun(left);
            if (m_running)
                return;
        }
    }
    m_running = false;
    emit runFinished();
}
