#include "engine/HUDJobManager.h"

#include "commands/ImageCommand.h"
#include "commands/ProgressReader.h"
#include "engine/ImageRoutes.h"
#include "engine/JobManager.h"

using namespace Qt::Literals::StringLiterals;

HUDJobManager::HUDJobManager(JobManager& commands, QObject* parent)
    : JobRunner(u"HUDJobManager"_s, parent), m_commands(commands) {}

HUDJobManager::~HUDJobManager() = default;

HUDJobManager& HUDJobManager::shared() {
    static HUDJobManager* instance = new HUDJobManager(JobManager::shared());
    return *instance;
}

void HUDJobManager::setJobs(const QList<JobPtr>& jobs) {
    replaceJobs(jobs);
}

void HUDJobManager::appendJobs(const QList<JobPtr>& jobs) {
    appendUniqueJobs(jobs, true);
}

void HUDJobManager::submit(const QList<JobPtr>& jobs) {
    if (isRunning()) {
        appendJobs(jobs);
        return;
    }
    setJobs(jobs);
    run();
}

JobRunner::Route HUDJobManager::chooseRoute(const Job& job) const {
    // No transparent export here: a video that keeps its alpha goes to ffmpeg like any other.
    if (job.kind() == OutputKind::image) {
        const ImageRoute route = ImageRoutes::choose(job);
        if (route != ImageRoute::tool)
            return {Route::Kind::inProcessImage, route};
    }
    return {Route::Kind::tool};
}

BuiltCommand HUDJobManager::commandFor(const Job& job, const RunSettings& settings) const {
    return m_commands.buildProcess(job, settings);
}

bool HUDJobManager::readsProgress(const Job& job) const {
    return job.kind() != OutputKind::image; // every input, "mkv" included
}

bool HUDJobManager::retriesAtLowerQuality(OutputKind kind) const {
    // Only videos are retried at a lower quality here; a GIF stays as the first pass made it.
    return kind == OutputKind::video;
}

void HUDJobManager::publishProgress(const JobPtr& job, double fraction) {
    setCurrentProgress(ProgressReader::clamp(fraction));
    // No "Finalizing" here, and no launcher-icon progress: the notch panel shows this runner.
    if (const auto status = ProgressReader::statusFor(job->kind(), fraction, false))
        setStatus(job, *status);
}

void HUDJobManager::jobAnnounced(const JobPtr& job, int position, qsizetype count) {
    // The notch panel shows the share of jobs reached; a video shows its own progress.
    if (job->kind() != OutputKind::video)
        setCurrentProgress(double(position + 1) / double(count));
}
