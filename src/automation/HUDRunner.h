#pragma once

#include "automation/BackgroundRunner.h"

#include <QSet>

class HUDJobManager;

// The background runner the watcher, the URL commands and `ovalith open`/`watch` hand their
// jobs to: the shared HUDJobManager. Jobs appended while a pass is going, even as it ends, run
// in that pass.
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
    HUDJobManager& m_hud;
};
