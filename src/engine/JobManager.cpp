/*
 * Makes the choices and shows the progress for a run whose job list the base class holds. For each
 * job it picks a route, builds the tool's command and says whether progress can be read and a
 * lower quality tried. The launcher entry is reset by runStarting, updated by jobAnnounced and
 * publishProgress, and cleared by runEnding.
 */
#include "engine/JobManager.h"

#include "commands/ProgressReader.h"
#include "commands/ToolCommand.h"
#include "engine/ImageRoutes.h"
#include "engine/JobFactory.h"
#include "engine/UniqueInputs.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "platform/DesktopServices.h"

using namespace Qt::Literals::StringLiterals;

JobManager::JobManager(QObject* parent) : JobRunner(u"JobManager"_s, parent) {}

JobManager::~JobManager() = default;

JobManager& JobManager::shared() {
    static JobManager* instance = new JobManager; // outlives every window that observes it
    return *instance;
}

QList<JobPtr> JobManager::makeJobs(const QList<QUrl>& inputFileURLs, const OptionSet& options,
                                   JobSetUp setUp) const {
    QList<JobPtr> jobs;
    // A file named twice ("a.jpg ./a.jpg", a link to it) is one job.
    for (const QUrl& url : UniqueInputs::withoutDuplicates(inputFileURLs))
        if (FileType::classify(url).isSupported())
            jobs.append(JobFactory::make(url, options, setUp));
    return jobs;
}

void JobManager::addJobs(const QList<JobPtr>& jobs) {
    appendUniqueJobs(jobs, false);
}

void JobManager::clearJobs() {
    replaceJobs({});
}

QList<QUrl> JobManager::inputFileURLs() const {
    QList<QUrl> urls;
    for (const JobPtr& job : jobs())
        urls.append(job->inputFileURL());
    return urls;
}

std::optional<int> JobManager::completedPercent() const {
    const auto index = currentIndex();
    const qsizetype count = jobs().size();
    if (!index || count == 0)
        return std::nullopt;
    // The index counts from 1, so the running job is left out: the third of 8 jobs gives (3 - 1) *
    // 100 / 8 = 25.
    return int((*index - 1) * 100.0 / double(count));
}

// Takes the job's state at the time of the call, so a command built after setOutputType uses the
// new type.
BuiltCommand JobManager::buildProcess(const Job& job, const RunSettings& settings) const {
    return ToolCommand::build(job.commandTarget(), settings);
}

JobRunner::Route JobManager::chooseRoute(const Job& job) const {
    const OutputType type = job.outputType();
    // Tested before the image routes and the tool, so it takes precedence; WebM output with
    // transparency goes on to the ordinary tool route.
    if (const auto* video = std::get_if<VideoOutput>(&type);
        video && video->preserveTransparency && video->videoFormat != VideoFormat::webm)
        return {Route::Kind::transparentExport};
    if (job.kind() == OutputKind::image) {
        const ImageRoute route = ImageRoutes::choose(job);
        // A refused image takes this way too: ImageRoutes::run then gives the reason as the job's
        // error and no tool is started.
        if (route != ImageRoute::tool)
            return {Route::Kind::inProcessImage, route};
    }
    return {Route::Kind::tool};
}

bool JobManager::readsProgress(const Job& job) const {
    return job.kind() != OutputKind::image &&
           PathNames::lowerExtension(job.inputFileURL()) != u"mkv";
}

bool JobManager::retriesAtLowerQuality(OutputKind kind) const {
    return kind == OutputKind::video || kind == OutputKind::gifCompress;
}

void JobManager::publishProgress(const JobPtr& job, double fraction) {
    const double clamped = ProgressReader::clamp(fraction);
    setCurrentProgress(clamped);
    // The status is chosen from the fraction as reported, while the current progress and the
    // launcher get the clamped one.
    if (const auto status = ProgressReader::statusFor(job->kind(), fraction))
        setStatus(job, *status);
    DesktopServices::launcherProgress().setProgress(clamped);
}

void JobManager::jobAnnounced(const JobPtr& job, int position, qsizetype count) {
    auto& launcher = DesktopServices::launcherProgress();
    // The position counts from 0 and the job being announced is still included: position 1 of 3
    // shows 2 left. A single job shows no count.
    launcher.setUp(count > 1 ? std::optional<int>(int(count - position)) : std::nullopt);
    if (job->kind() != OutputKind::video)
        launcher.setProgress((position + 0.01) / double(count));
}

void JobManager::runStarting() {
    DesktopServices::launcherProgress().reset();
}

void JobManager::runEnding() {
    DesktopServices::launcherProgress().clear();
}
