/*
 * Passes each runner call straight to one borrowed queue and relays that queue's signals as its
 * own, so it keeps no job state and the queue must outlive it.
 */
#include "automation/QueueRunner.h"

#include "engine/JobQueue.h"

QueueRunner::QueueRunner(JobQueue& queue, QObject* parent)
    : BackgroundRunner(parent), m_queue(queue) {
    connect(&m_queue, &JobQueue::jobFinished, this, &QueueRunner::jobFinished);
    connect(&m_queue, &JobQueue::runFinished, this, &QueueRunner::runFinished);
}

bool QueueRunner::isRunning() const {
    return m_queue.isRunning();
}

void QueueRunner::appendJobs(const QList<JobPtr>& jobs) {
    m_queue.addJobs(jobs);
}

void QueueRunner::replaceJobsAndRun(const QList<JobPtr>& jobs) {
    // The new list goes in before the run is asked for.
    m_queue.setJobs(jobs);
    m_queue.run();
}

void QueueRunner::terminate() {
    m_queue.terminate();
}

QList<JobPtr> QueueRunner::jobs() const {
    return m_queue.jobs();
}
