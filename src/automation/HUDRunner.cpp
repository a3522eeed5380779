#include "automation/HUDRunner.h"

#include "engine/HUDJobManager.h"

HUDRunner::HUDRunner(HUDJobManager& hud, QObject* parent) : BackgroundRunner(parent), m_hud(hud) {
    connect(&m_hud, &HUDJobManager::jobFinished, this, [this](const JobPtr& job) {
        m_finished.insert(job.get());
        emit jobFinished(job);
    });
    connect(&m_hud, &HUDJobManager::runFinished, this, &HUDRunner::onRunFinished);
}

bool HUDRunner::isRunning() const {
    return m_hud.isRunning();
}

void HUDRunner::appendJobs(const QList<JobPtr>& jobs) {
    m_hud.appendJobs(jobs);
}

void HUDRunner::replaceJobsAndRun(const QList<JobPtr>& jobs) {
    m_terminated = false;
    m_finished.clear();
    m_hud.setJobs(jobs);
    m_hud.run();
}

void HUDRunner::terminate() {
    m_terminated = true;
    m_hud.terminate();
}

QList<JobPtr> HUDRunner::jobs() const {
    return m_hud.jobs();
}

void HUDRunner::onRunFinished(const QList<JobPtr>& jobs) {
    if (!m_terminated) {
        QList<JobPtr> leftovers;
        for (const JobPtr& job : jobs)
            if (!m_finished.contains(job.get()))
                leftovers.append(job);
        if (!leftovers.isEmpty()) {
            m_hud.setJobs(leftovers);
            if (m_hud.run())
                return;
        }
    }
    emit runFinished();
}
