/*
 * Forwards each runner call to the shared manager and relays that manager's two signals as its
 * own; it keeps no job state, so a run started elsewhere on the same manager is announced here
 * too.
 */
#include "automation/HUDRunner.h"

#include "engine/HUDJobManager.h"

HUDRunner::HUDRunner(HUDJobManager& hud, QObject* parent) : BackgroundRunner(parent), m_hud(hud) {
    connect(&m_hud, &HUDJobManager::jobFinished, this, &HUDRunner::jobFinished);
    connect(&m_hud, &HUDJobManager::runFinished, this, &HUDRunner::runFinished);
}

bool HUDRunner::isRunning() const {
    return m_hud.isRunning();
}

void HUDRunner::appendJobs(const QList<JobPtr>& jobs) {
    m_hud.appendJobs(jobs);
}

void HUDRunner::replaceJobsAndRun(const QList<JobPtr>& jobs) {
    m_hud.setJobs(jobs);
    m_hud.run();
}

void HUDRunner::terminate() {
    m_hud.terminate();
}

QList<JobPtr> HUDRunner::jobs() const {
    return m_hud.jobs();
}
