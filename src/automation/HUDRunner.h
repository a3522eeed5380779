#pragma once

#include "automation/BackgroundRunner.h"

#include <QSet>

class HUDJobManager;

// The background runner the watcher, the URL commands and `ovalith open`/`watch` hand their
// jobs to: the shared HUDJobManager, plus one guarantee it does not give by itself. Jobs
// appended just as a pass ends (after it read its list for the last time) would be listed but
// never run; they run in a follow-up pass instead.
class HUDRunner : public BackgroundRunner {
    Q_OBJECT
public:
    explicit HUDRunner(HUDJobManager& hud, QObject* parent = nullptr);

    bool isRunning() const override;
    void appendJobs(const QList<JobPtr>& jobs) override;
    void replaceJobsAndRun(const QList<JobPtr>& jobs) override;
    void terminate() override;
    QList<JobPtr> jobs() const override;

private:
    void onRunFinished(const QList<JobPtr>& jobs);

    HUDJobManager& m_hud;
    QSet<const Job*> m_finished;
    bool m_terminated = false;
};
