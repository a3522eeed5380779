#include "engine/HUDJobManager.h"

#include "engine/AfterJobSteps.h"
#include "engine/CommandlineHelper.h"
#include "engine/ImageRoutes.h"
#include "engine/JobManager.h"
#include "engine/MediaProbe.h"
#include "engine/OutputGuard.h"
#include "engine/ProgressReader.h"
#include "engine/ToolRoute.h"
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

HUDJobManager::HUDJobManager(JobManager& commands, QObject* parent)
    : QObject(parent), m_commands(commands) {}

HUDJobManager::~HUDJobManager() {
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

HUDJobManager& HUDJobManager::shared() {
    static HUDJobManager* instance = new HUDJobManager(JobManager::shared());
    return *instance;
}

void HUDJobManager::setJobs(const QList<JobPtr>& jobs) {
    {
        QMutexLocker lock(&m_mutex);
        m_jobs = jobs;
    }
    emit jobsChanged();
}

void HUDJobManager::appendJobs(const QList<JobPtr>& jobs) {
    {
        QMutexLocker lock(&m_mutex);
        m_jobs.append(jobs);
    }
    emit jobsChanged();
}

void HUDJobManager::submit(const QList<JobPtr>& jobs) {
    if (isRunning()) {
        appendJobs(jobs);
        return;
    }
    setJobs(jobs);
    run();
}

bool HUDJobManager::run() {
    if (isRunning())
        return false;
    if (m_worker) { // the previous run's thread is done but not yet joined
        m_worker->wait();
        m_worker.reset();
    }
    DisplaySleepAssertion::acquire(); // the one the main runner uses too
    {
        QMutexLocker lock(&m_mutex);
        m_isRunning = true;
    }
    m_isTerminated = false;
    if (prefs::copyOutputFilesToClipboard.read())
        DesktopServices::clipboard().clear();
    emit isRunningChanged(true);

    m_worker.reset(QThread::create([this] { runLoop(); }));
    m_worker->setObjectName(u"HUDJobManager"_s);
    m_worker->start(QThread::LowPriority);
    return true;
}

void HUDJobManager::runLoop() {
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
            emit currentJobChanged();
            emit currentIndexChanged();
            // The notch panel shows the share of jobs reached; a video shows its own progress.
            if (job->kind() != OutputKind::video)
                setCurrentProgress(double(position + 1) / double(count));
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

void HUDJobManager::finishRun() {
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
    AfterJobSteps::wrapUpRun(jobs);
    // Released even while the main runner is still going: one assertion serves both.
    DisplaySleepAssertion::release();
    emit currentJobChanged();
    emit currentIndexChanged();
    emit isRunningChanged(false);
    emit runFinished(jobs);
}

void HUDJobManager::terminate() {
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
                    const auto it =
                        std::find_if(m_jobs.begin(), m_jobs.end(),
                                     [&](const JobPtr& job) { return job->id() == id; });
                    m_jobs.erase(it, m_jobs.end());
                }
            }
            emit jobsChanged();
        },
        Qt::QueuedConnection);
}

std::optional<QString> HUDJobManager::runJob(const JobPtr& job, bool isRetry) {
    // No transparent export here: a video that keeps its alpha goes to ffmpeg like any other.
    if (!FileType::classify(job->inputFileURL()).isSupported())
        return u"File format is not supported"_s;
    if (auto problem = OutputGuard::inputProblem(*job))
        return problem;
    if (!isRetry)
        OutputGuard::claimFreshOutput(*job);

    if (job->kind() == OutputKind::image) {
        const ImageRoute route = ImageRoutes::choose(*job);
        if (route != ImageRoute::tool)
            return ImageRoutes::run(route, *job);
    }
    return runToolRoute(job, isRetry);
}

std::optional<QString> HUDJobManager::runToolRoute(const JobPtr& job, bool isRetry) {
    const BuiltCommand command = m_commands.buildProcess(*job);
    const OutputKind kind = job->kind();

    // Every input gets a progress reader here, "mkv" included.
    std::optional<ProgressReader> reader;
    if (kind != OutputKind::image) {
        onMainThread([this] { setCurrentProgress(0); });
        reader = ProgressReader::forJob(
            *job, MediaProbe::probe(job->inputFileURL().toLocalFile()).duration);
    }
    setStatus(job, ToolRoute::initialStatus(
                       kind, PathNames::lowerExtension(job->inputFileURL()), isRetry));

    ToolRoute::Hooks hooks;
    hooks.processStarted = [this](ProcessHandle* handle) {
        QMutexLocker lock(&m_mutex);
        m_currentProcess = handle;
    };
    hooks.shouldStop = [this] { return m_isTerminated.load(); };
    hooks.progress = [this, job](double fraction) {
        onMainThread([this, job, fraction] { publishProgress(job, fraction); });
    };
    // Only videos are retried at a lower quality here; a GIF stays as the first pass made it.
    const ToolRoute::Outcome outcome =
        ToolRoute::run(*job, command, reader, kind == OutputKind::video, hooks);
    if (outcome.runAgainAtLowerQuality)
        return runJob(job, true);
    return outcome.error;
}

void HUDJobManager::publishProgress(const JobPtr& job, double fraction) {
    setCurrentProgress(ProgressReader::clamp(fraction));
    // No "Finalizing" here, and no launcher-icon progress: the notch panel shows this runner.
    if (const auto status = ProgressReader::statusFor(job->kind(), fraction, false))
        setStatus(job, *status);
}

void HUDJobManager::setStatus(const JobPtr& job, const QString& status) {
    job->setStatus(status);
    if (QThread::currentThread() == thread())
        emit jobStatusChanged(job);
    else
        onMainThread([this, job] { emit jobStatusChanged(job); });
}

void HUDJobManager::setCurrentProgress(double progress) {
    {
        QMutexLocker lock(&m_mutex);
        m_currentProgress = progress;
    }
    emit currentProgressChanged(progress);
}

void HUDJobManager::onMainThread(std::function<void()> change) {
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

bool HUDJobManager::isRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_isRunning;
}
QList<JobPtr> HUDJobManager::jobs() const {
    QMutexLocker lock(&m_mutex);
    return m_jobs;
}
std::optional<int> HUDJobManager::currentIndex() const {
    QMutexLocker lock(&m_mutex);
    return m_currentIndex;
}
JobPtr HUDJobManager::currentJob() const {
    QMutexLocker lock(&m_mutex);
    return m_currentJob;
}
double HUDJobManager::currentProgress() const {
    QMutexLocker lock(&m_mutex);
    return m_currentProgress;
}
