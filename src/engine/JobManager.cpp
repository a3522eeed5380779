#include "engine/JobManager.h"

#include "engine/AfterJobSteps.h"
#include "engine/CommandlineHelper.h"
#include "engine/GifCommand.h"
#include "engine/ImageCommand.h"
#include "engine/ImageRoutes.h"
#include "engine/MediaProbe.h"
#include "engine/OutputGuard.h"
#include "engine/ProgressReader.h"
#include "engine/ToolRoute.h"
#include "engine/TransparentExport.h"
#include "engine/VideoCommand.h"
#include "history/ResultsStep.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "model/Preferences.h"
#include "platform/DesktopServices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

JobManager::JobManager(QObject* parent) : QObject(parent) {}

JobManager::~JobManager() {
    if (m_worker) {
        m_isTerminated = true;
        {
            QMutexLocker lock(&m_mutex);
            if (m_currentProcess)
                QMetaObject::invokeMethod(m_currentProcess, &ProcessHandle::requestTerminate,
                                          Qt::QueuedConnection);
        }
        m_worker->wait();
        DisplaySleepAssertion::release();
    }
}

JobManager& JobManager::shared() {
    static JobManager* instance = new JobManager; // outlives every window that observes it
    return *instance;
}

QList<JobPtr> JobManager::makeJobs(const QList<QUrl>& inputFileURLs,
                                   const JobOptions& options) const {
    const OutputFolder folder = prefs::outputFolder.read();
    const QString customFolder = prefs::customOutputFolder.read();
    const QString nameFormat = prefs::outputFileNameFormat.read();

    QList<JobPtr> jobs;
    for (const QUrl& url : inputFileURLs) {
        OutputType type;
        switch (FileType::classify(url).kind()) {
        case FileType::Kind::gif:
            type = GifCompressOutput{options.gifCompressionQuality,
                                     options.gifCompressionDimension};
            break;
        case FileType::Kind::video:
            if (options.videoFormat == VideoFormat::gif) {
                type = GifOutput{options.gifConversionQuality, options.fps,
                                 options.gifConversionDimension};
            } else {
                VideoOutput video{options.videoQuality,     options.videoDimension,
                                  options.videoFormat,      options.hasAudio,
                                  options.removeAudio,      options.preserveTransparency,
                                  std::nullopt,             std::nullopt};
                if (auto it = options.startTimes.constFind(url); it != options.startTimes.cend())
                    video.startTime = *it;
                if (auto it = options.endTimes.constFind(url); it != options.endTimes.cend())
                    video.endTime = *it;
                type = video;
            }
            break;
        case FileType::Kind::image:
            type = ImageOutput{options.imageQuality, options.imageFormat, options.imageDimension};
            break;
        case FileType::Kind::notSupported:
            continue;
        }
        jobs.append(std::make_shared<Job>(url, type, folder, customFolder, nameFormat,
                                          options.removeInputFile, options.setUp));
    }
    return jobs;
}

void JobManager::addJobs(const QList<JobPtr>& jobs) {
    {
        QMutexLocker lock(&m_mutex);
        QSet<QString> known;
        for (const JobPtr& job : std::as_const(m_jobs))
            known.insert(job->inputFileURL().toString(QUrl::FullyEncoded));
        for (const JobPtr& job : jobs) {
            const QString key = job->inputFileURL().toString(QUrl::FullyEncoded);
            if (known.contains(key))
                continue;
            known.insert(key);
            m_jobs.append(job);
        }
        m_inputFileURLs.clear();
        m_inputFileURLs.reserve(m_jobs.size());
        for (const JobPtr& job : std::as_const(m_jobs))
            m_inputFileURLs.append(job->inputFileURL());
    }
    emit jobsChanged();
}

void JobManager::clearJobs() {
    {
        QMutexLocker lock(&m_mutex);
        m_jobs.clear();
        m_inputFileURLs.clear();
    }
    emit jobsChanged();
}

bool JobManager::run() {
    if (isRunning())
        return false;
    if (m_worker) { // the previous run's thread is done but not yet joined
        m_worker->wait();
        m_worker.reset();
    }
    DisplaySleepAssertion::acquire();
    {
        QMutexLocker lock(&m_mutex);
        m_isRunning = true;
    }
    m_isTerminated = false;
    DesktopServices::launcherProgress().reset();
    if (prefs::copyOutputFilesToClipboard.read())
        DesktopServices::clipboard().clear();
    emit isRunningChanged(true);

    m_worker.reset(QThread::create([this] { runLoop(); }));
    m_worker->setObjectName(u"JobManager"_s);
    m_worker->start(QThread::LowPriority);
    return true;
}

void JobManager::runLoop() {
    for (int position = 0;; ++position) {
        if (m_isTerminated)
            break;
        JobPtr job;
        qsizetype count = 0;
        {
            QMutexLocker lock(&m_mutex); // the list is read afresh: jobs added meanwhile run too
            if (position >= m_jobs.size())
                break;
            job = m_jobs.at(position);
            count = m_jobs.size();
        }
        QElapsedTimer timer;
        timer.start();
        onMainThread([this, job, position, count] {
            {
                QMutexLocker lock(&m_mutex);
                m_currentJob = job;
                m_currentIndex = position + 1;
            }
            auto& launcher = DesktopServices::launcherProgress();
            launcher.setUp(count > 1 ? std::optional<int>(int(count - position)) : std::nullopt);
            if (job->kind() != OutputKind::video)
                launcher.setProgress((position + 0.01) / double(count));
            emit currentJobChanged();
            emit currentIndexChanged();
        });

        const std::optional<QString> error = runJob(job, false);
        job->setError(error);
        job->setTotalTime(timer.nsecsElapsed() / 1e9);

        if (job->kind() == OutputKind::image && prefs::retainImageMetadata.read())
            AfterJobSteps::retainMetadata(*job);
        AfterJobSteps::copyTags(*job);
        AfterJobSteps::cleanUpInput(*job);
        ResultsStep::record(job);
        AfterJobSteps::retainCreationDate(*job);
        onMainThread([this, job] { emit jobFinished(job); });
    }
    onMainThread([this] { finishRun(); });
}

void JobManager::finishRun() {
    QList<JobPtr> jobs;
    {
        QMutexLocker lock(&m_mutex);
        m_currentJob.reset();
        m_currentIndex.reset();
        m_isRunning = false;
        jobs = m_jobs;
    }
    if (m_worker) {
        m_worker->wait();
        m_worker.reset();
    }
    DesktopServices::launcherProgress().clear();
    AfterJobSteps::wrapUpRun(jobs);
    DisplaySleepAssertion::release();
    emit currentJobChanged();
    emit currentIndexChanged();
    emit isRunningChanged(false);
    emit runFinished(jobs);
}

void JobManager::terminate() {
    if (!isRunning())
        return;
    m_isTerminated = true;
    JobPtr current;
    {
        QMutexLocker lock(&m_mutex);
        if (m_currentProcess)
            QMetaObject::invokeMethod(m_currentProcess, &ProcessHandle::requestTerminate,
                                      Qt::QueuedConnection);
        current = m_currentJob;
    }
    if (current)
        OutputGuard::removePartialResult(*current);

    // Trimming the list waits for the events already queued (the current job may still change).
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker lock(&m_mutex);
                if (!m_currentJob) {
                    m_jobs.clear();
                } else {
                    const QUuid id = m_currentJob->id();
                    const auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                                 [&](const JobPtr& job) { return job->id() == id; });
                    m_jobs.erase(it, m_jobs.end());
                }
                m_inputFileURLs.clear();
                for (const JobPtr& job : std::as_const(m_jobs))
                    m_inputFileURLs.append(job->inputFileURL());
            }
            emit jobsChanged();
        },
        Qt::QueuedConnection);
}

std::optional<QString> JobManager::runJob(const JobPtr& job, bool isRetry) {
    const OutputType type = job->outputType();
    if (const auto* video = std::get_if<VideoOutput>(&type);
        video && video->preserveTransparency && video->videoFormat != VideoFormat::webm)
        return runTransparentExport(job);

    if (!FileType::classify(job->inputFileURL()).isSupported())
        return u"File format is not supported"_s;
    if (auto problem = OutputGuard::inputProblem(*job))
        return problem;
    if (!isRetry)
        OutputGuard::claimFreshOutput(*job);

    if (type.index() == size_t(OutputKind::image)) {
        const ImageRoute route = ImageRoutes::choose(*job);
        if (route != ImageRoute::tool)
            return ImageRoutes::run(route, *job);
    }
    return runToolRoute(job, isRetry);
}

BuiltCommand JobManager::buildProcess(const Job& job) const {
    switch (job.kind()) {
    case OutputKind::video:
        return VideoCommand::build(job);
    case OutputKind::image:
        return ImageCommand::build(job);
    case OutputKind::gif:
    case OutputKind::gifCompress:
        return GifCommand::build(job);
    }
    return {};
}

std::optional<QString> JobManager::runToolRoute(const JobPtr& job, bool isRetry) {
    const BuiltCommand command = buildProcess(*job);
    const OutputKind kind = job->kind();
    const QString ext = PathNames::lowerExtension(job->inputFileURL());

    std::optional<ProgressReader> reader;
    if (ext != u"mkv" && kind != OutputKind::image) {
        onMainThread([this] { setCurrentProgress(0); });
        reader = ProgressReader::forJob(
            *job, MediaProbe::probe(job->inputFileURL().toLocalFile()).duration);
    }
    setStatus(job, ToolRoute::initialStatus(kind, ext, isRetry));

    const bool retry = kind == OutputKind::video || kind == OutputKind::gifCompress;
    const ToolRoute::Outcome outcome = ToolRoute::run(*job, command, reader, retry, toolHooks(job));
    if (outcome.runAgainAtLowerQuality)
        return runJob(job, true);
    return outcome.error;
}

ToolRoute::Hooks JobManager::toolHooks(const JobPtr& job) {
    ToolRoute::Hooks hooks;
    hooks.processStarted = [this](ProcessHandle* handle) {
        QMutexLocker lock(&m_mutex);
        m_currentProcess = handle;
    };
    hooks.shouldStop = [this] { return m_isTerminated.load(); };
    hooks.progress = [this, job](double fraction) {
        onMainThread([this, job, fraction] { publishProgress(job, fraction); });
    };
    return hooks;
}

std::optional<QString> JobManager::runTransparentExport(const JobPtr& job) {
    if (auto problem = OutputGuard::inputProblem(*job))
        return problem;
    OutputGuard::claimFreshOutput(*job);
    auto prepared = TransparentExport::prepare(*job);
    if (const auto* message = std::get_if<QString>(&prepared))
        return *message;
    // No status text and no progress on this route.
    ToolRoute::Hooks hooks = toolHooks(job);
    hooks.progress = nullptr;
    return ToolRoute::run(*job, std::get<BuiltCommand>(prepared), std::nullopt, false, hooks).error;
}

void JobManager::publishProgress(const JobPtr& job, double fraction) {
    const double clamped = ProgressReader::clamp(fraction);
    setCurrentProgress(clamped);
    if (const auto status = ProgressReader::statusFor(job->kind(), fraction))
        setStatus(job, *status);
    DesktopServices::launcherProgress().setProgress(clamped);
}

void JobManager::setStatus(const JobPtr& job, const QString& status) {
    job->setStatus(status);
    if (QThread::currentThread() == thread())
        emit jobStatusChanged(job);
    else
        onMainThread([this, job] { emit jobStatusChanged(job); });
}

void JobManager::setCurrentProgress(double progress) {
    {
        QMutexLocker lock(&m_mutex);
        m_currentProgress = progress;
    }
    emit currentProgressChanged(progress);
}

void JobManager::onMainThread(std::function<void()> change) {
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

bool JobManager::isRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_isRunning;
}
QList<QUrl> JobManager::inputFileURLs() const {
    QMutexLocker lock(&m_mutex);
    return m_inputFileURLs;
}
QList<JobPtr> JobManager::jobs() const {
    QMutexLocker lock(&m_mutex);
    return m_jobs;
}
std::optional<int> JobManager::currentIndex() const {
    QMutexLocker lock(&m_mutex);
    return m_currentIndex;
}
JobPtr JobManager::currentJob() const {
    QMutexLocker lock(&m_mutex);
    return m_currentJob;
}
double JobManager::currentProgress() const {
    QMutexLocker lock(&m_mutex);
    return m_currentProgress;
}
std::optional<int> JobManager::completedPercent() const {
    QMutexLocker lock(&m_mutex);
    if (!m_currentIndex || m_jobs.isEmpty())
        return std::nullopt;
    return int((*m_currentIndex - 1) * 100.0 / double(m_jobs.size()));
}
