#include "engine/JobQueue.h"

#include "codecs/MediaProbe.h"
#include "commands/ProgressReader.h"
#include "commands/ToolCommand.h"
#include "engine/AfterJobSteps.h"
#include "engine/JobOutcomes.h"
#include "engine/OutputGuard.h"
#include "engine/StandInLease.h"
#include "engine/TargetSizeRoute.h"
#include "engine/ToolRoute.h"
#include "engine/TransparentExport.h"
#include "engine/UniqueInputs.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "platform/DesktopServices.h"
#include "process/CommandlineHelper.h"
#include "storage/FileStamp.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

JobQueue::JobQueue(RunPolicy policy, QObject* parent)
    : QObject(parent), m_policy(std::move(policy)) {}

JobQueue::~JobQueue() {
    if (m_worker) {
        m_isTerminated = true;
        {
            QMutexLocker lock(&m_mutex);
            if (m_currentProcess)
                m_currentProcess->requestTerminate();
        }
        m_worker->wait();
        DisplaySleepAssertion::release();
    }
}

JobQueue& JobQueue::mainWindow() {
    static JobQueue* queue = new JobQueue(RunPolicy::mainWindow()); // outlives every window
    return *queue;
}

JobQueue& JobQueue::background() {
    static JobQueue* queue = new JobQueue(RunPolicy::background());
    return *queue;
}

void JobQueue::setJobs(const QList<JobPtr>& jobs) {
    const QList<JobPtr> unique = UniqueInputs::withoutDuplicates(jobs);
    {
        QMutexLocker lock(&m_mutex);
        m_jobs = unique;
        m_position = 0;
    }
    emit jobsChanged();
}

void JobQueue::addJobs(const QList<JobPtr>& jobs) {
    {
        QMutexLocker lock(&m_mutex);
        const QList<JobPtr> compared =
            m_policy.resentFilesRunAgain && m_isRunning ? m_jobs.mid(m_position) : m_jobs;
        m_jobs += UniqueInputs::withoutDuplicates(jobs, compared);
    }
    emit jobsChanged();
}

void JobQueue::submit(const QList<JobPtr>& jobs) {
    if (isRunning()) {
        addJobs(jobs);
        return;
    }
    setJobs(jobs);
    run();
}

bool JobQueue::run() {
    if (isRunning())
        return false;
    if (m_worker) { // the previous run's thread is done but not yet joined
        m_worker->wait();
        m_worker.reset();
    }
    DisplaySleepAssertion::acquire(); // one for the whole application, shared by both queues
    {
        QMutexLocker lock(&m_mutex);
        m_isRunning = true;
    }
    m_isTerminated = false;
    m_sendsChangesAtOnce = false;
    m_settings = RunSettings::fromPreferences();
    if (m_policy.progress == RunPolicy::Progress::launcherEntry)
        DesktopServices::launcherProgress().reset();
    if (m_settings.copyOutputFilesToClipboard)
        DesktopServices::clipboard().clear();
    emit isRunningChanged(true);
    startWorker(0);
    return true;
}

void JobQueue::startWorker(qsizetype from) {
    m_worker.reset(QThread::create([this, from] { runLoop(from); }));
    m_worker->setObjectName(m_policy.threadName);
    m_worker->start(QThread::LowPriority);
}

void JobQueue::runLoop(qsizetype from) {
    for (qsizetype position = from;; ++position) {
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
            m_position = position;
            m_workingJob = job;
        }
        QElapsedTimer timer;
        timer.start();
        onMainThread([this, job, position, count] {
            {
                QMutexLocker lock(&m_mutex);
                m_currentJob = job;
                m_currentIndex = int(position + 1);
            }
            emit currentJobChanged();
            emit currentIndexChanged();
            jobAnnounced(job, int(position), count);
        });

        {
            StandInLease standIn(*job); // made as the job starts, gone when the job is done
            std::optional<QString> error = runJob(job, standIn);
            // Messages speak of the user's file, never of the stand-in read in its place.
            if (error && job->userInputURL() != job->inputFileURL())
                error->replace(job->inputFileURL().toLocalFile(),
                               job->userInputURL().toLocalFile());
            job->setError(error);
            job->setTotalTime(timer.nsecsElapsed() / 1e9);
            afterJob(job);
        }
        {
            QMutexLocker lock(&m_mutex);
            m_workingJob.reset();
            m_position = position + 1;
        }
        onMainThread([this, job] { emit jobFinished(job); });
    }
    onMainThread([this] { finishRun(); });
    sendHeldChanges();
}

void JobQueue::afterJob(const JobPtr& job) {
    // A stopped job leaves no trace: nothing written, nothing removed, nothing recorded.
    if (job->error() == stoppedMessage())
        return;
    AfterJobSteps::copyTags(*job);
    AfterJobSteps::cleanUpInput(*job);
    // Told on the main thread, with the job's other news, to whatever records results: the
    // worker meanwhile goes on to the next job.
    onMainThread([job] { emit JobOutcomes::shared().jobEnded(job); });
    if (m_settings.retainCreationDate)
        AfterJobSteps::retainCreationDate(*job);
}

void JobQueue::finishRun() {
    if (m_worker) {
        m_worker->wait();
        m_worker.reset();
    }
    // Jobs appended after the worker read the list for the last time, but before the run could
    // end here on the main thread, belong to this run: the worker goes on with them.
    qsizetype resumeAt = -1;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_isTerminated && m_position < m_jobs.size())
            resumeAt = m_position;
    }
    if (resumeAt >= 0) {
        startWorker(resumeAt);
        return;
    }
    QList<JobPtr> jobs;
    {
        QMutexLocker lock(&m_mutex);
        m_currentJob.reset();
        m_currentIndex.reset();
        m_isRunning = false;
        jobs = m_jobs;
    }
    m_staging.removeAll();
    if (m_policy.progress == RunPolicy::Progress::launcherEntry)
        DesktopServices::launcherProgress().clear();
    AfterJobSteps::wrapUpRun(jobs, m_settings);
    // Released even while the other queue is still going: one assertion serves both.
    DisplaySleepAssertion::release();
    emit currentJobChanged();
    emit currentIndexChanged();
    emit isRunningChanged(false);
    emit runFinished(jobs);
}

void JobQueue::terminate() {
    if (!isRunning())
        return;
    m_isTerminated = true;
    {
        QMutexLocker lock(&m_mutex);
        if (m_currentProcess)
            m_currentProcess->requestTerminate();
    }
    // The worker removes what the stopped job wrote (only it knows whether the result was
    // already complete), so nothing is deleted from here.

    // Trimming the list waits for the events already queued (the current job may still change).
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker lock(&m_mutex);
                // The worker's place, not the job shown as current: the worker may be a job
                // ahead of what the main thread has been told. The job being stopped goes with
                // those that never ran, even when the worker is already past it.
                qsizetype first = std::min(m_position, m_jobs.size());
                if (first > 0 && m_jobs.at(first - 1)->error() == stoppedMessage())
                    --first;
                m_jobs.erase(m_jobs.begin() + first, m_jobs.end());
            }
            emit jobsChanged();
        },
        Qt::QueuedConnection);
}

QString JobQueue::stoppedMessage() {
    return u"Compression stopped"_s;
}

std::optional<QString> JobQueue::runJob(const JobPtr& job, StandInLease& standIn) {
    if (auto problem = job->outputProblem())
        return problem;
    if (!FileType::classify(job->inputFileURL()).isSupported())
        return u"File format is not supported"_s;
    if (auto problem = OutputGuard::inputProblem(*job))
        return problem;
    OutputGuard::claimFreshOutput(*job);
    // What the job reads, to tell later whether the input is still that file (the user's file,
    // which any stand-in is made from next).
    job->setInputIdentity(FileStamp::of(job->userInputURL().toLocalFile()));
    if (m_isTerminated)
        return stoppedMessage();
    if (auto problem = standIn.take())
        return problem;

    auto staging = OutputGuard::stage(*job, m_staging);
    if (const auto* problem = std::get_if<QString>(&staging))
        return *problem;
    const auto& staged = std::get<OutputGuard::Staging>(staging);
    std::optional<QString> error = runRoute(job);
    // The metadata is written into the staged result, whole, before it takes its name: the
    // published result is never rewritten in place, so a full disk cannot cut it short.
    if (!error && m_settings.retainImageMetadata)
        error = AfterJobSteps::retainMetadata(*job);
    // An in-process encoder cannot be interrupted: a stop that came while it worked discards
    // its result here.
    if (!error && m_isTerminated)
        error = stoppedMessage();
    if (error) {
        OutputGuard::discard(*job, staged, m_staging);
        return error;
    }
    return OutputGuard::publish(*job, staged, m_staging);
}

std::optional<QString> JobQueue::runRoute(const JobPtr& job) {
    const Route route = chooseRoute(*job);
    // A job with a target size searches for the best result that fits with trial encodes; an
    // input that already fits, or a result no search handles, goes on as usual.
    if (route.kind != Route::Kind::transparentExport && route.imageRoute != ImageRoute::refused &&
        TargetSizeRoute::applies(*job)) {
        setStatus(job, u"Compressing"_s);
        sendHeldChanges();
        const TargetSizeRoute::Outcome fitted = TargetSizeRoute::run(
            *job, m_settings,
            {processTracker(), [this] { return m_isTerminated.load(); },
             [this, job](double fraction) {
                 onMainThread([this, job, fraction] { publishProgress(job, fraction); });
             },
             stoppedMessage()});
        holdChanges();
        if (fitted.searched)
            return fitted.error;
    }
    switch (route.kind) {
    case Route::Kind::transparentExport:
        return runTransparentExport(job);
    case Route::Kind::inProcessImage: {
        setStatus(job, u"Compressing"_s);
        sendHeldChanges();
        std::optional<QString> error = ImageRoutes::run(route.imageRoute, *job);
        holdChanges();
        return error;
    }
    case Route::Kind::tool:
        break;
    }
    return runToolRoute(job);
}

std::function<void(ProcessHandle*)> JobQueue::processTracker() {
    return [this](ProcessHandle* handle) {
        {
            QMutexLocker lock(&m_mutex);
            m_currentProcess = handle;
        }
        if (handle)
            sendHeldChanges();
        else
            holdChanges();
    };
}

std::optional<QString> JobQueue::runToolRoute(const JobPtr& job) {
    const OutputKind kind = job->kind();
    std::optional<double> inputDuration;
    if (kind != OutputKind::image) {
        // Read once for every pass: the progress reader and the command both need the facts.
        sendHeldChanges(); // the probe may take a while on a long video
        const MediaInfo facts = MediaProbe::probe(job->inputFileURL().toLocalFile());
        job->setInputFacts(facts);
        if (readsProgress(*job))
            inputDuration = facts.duration;
    }

    ToolRoute::Hooks hooks;
    hooks.processStarted = processTracker();
    hooks.shouldStop = [this] {
        return m_isTerminated.load();
    };
    hooks.progress = [this, job](double fraction) {
        onMainThread([this, job, fraction] { publishProgress(job, fraction); });
    };
    // Each pass writes the same private output; a result no smaller than its input is made again
    // at the next lower quality, until the ladder ends.
    for (bool isRetry = false;; isRetry = true) {
        const BuiltCommand command = buildProcess(*job, m_settings);
        std::optional<ProgressReader> reader;
        if (readsProgress(*job)) {
            onMainThread([this] { setCurrentProgress(0); });
            reader = ProgressReader::forOutput(job->outputType(), inputDuration);
        }
        setStatus(job, ToolRoute::initialStatus(
                           kind, PathNames::lowerExtension(job->inputFileURL()), isRetry));
        const ToolRoute::Outcome outcome =
            ToolRoute::run(*job, command, reader, m_policy.retriesAtLowerQuality(kind), hooks);
        if (outcome.runAgainAtLowerQuality)
            continue;
        if (!outcome.error)
            for (const QString& note : command.notes)
                job->addNote(note);
        return outcome.error;
    }
}

std::optional<QString> JobQueue::runTransparentExport(const JobPtr& job) {
    sendHeldChanges(); // the first export asks ffmpeg what it can encode
    auto prepared = TransparentExport::prepare(*job, m_settings.tools.ffmpeg);
    if (const auto* message = std::get_if<QString>(&prepared))
        return *message;
    // No status text and no progress on this route.
    ToolRoute::Hooks hooks;
    hooks.processStarted = processTracker();
    hooks.shouldStop = [this] {
        return m_isTerminated.load();
    };
    return ToolRoute::run(*job, std::get<BuiltCommand>(prepared), std::nullopt, false, hooks).error;
}

BuiltCommand JobQueue::buildProcess(const Job& job, const RunSettings& settings) const {
    if (m_commandBuilder)
        return m_commandBuilder(job, settings);
    return ToolCommand::build(job.commandTarget(), settings);
}

JobQueue::Route JobQueue::chooseRoute(const Job& job) const {
    const OutputType type = job.outputType();
    if (const auto* video = std::get_if<VideoOutput>(&type);
        video && m_policy.exportsTransparency && video->preserveTransparency &&
        video->videoFormat != VideoFormat::webm)
        return {Route::Kind::transparentExport};
    if (job.kind() == OutputKind::image) {
        const ImageRoute route = ImageRoutes::choose(job);
        if (route != ImageRoute::tool)
            return {Route::Kind::inProcessImage, route};
    }
    return {Route::Kind::tool};
}

bool JobQueue::readsProgress(const Job& job) const {
    return job.kind() != OutputKind::image &&
           (m_policy.readsMatroskaProgress ||
            PathNames::lowerExtension(job.inputFileURL()) != u"mkv");
}

void JobQueue::publishProgress(const JobPtr& job, double fraction) {
    const double clamped = ProgressReader::clamp(fraction);
    setCurrentProgress(clamped);
    if (const auto status =
            ProgressReader::statusFor(job->kind(), fraction, m_policy.showsFinalizing))
        setStatus(job, *status);
    if (m_policy.progress == RunPolicy::Progress::launcherEntry)
        DesktopServices::launcherProgress().setProgress(clamped);
}

void JobQueue::jobAnnounced(const JobPtr& job, int position, qsizetype count) {
    switch (m_policy.progress) {
    case RunPolicy::Progress::launcherEntry: {
        auto& launcher = DesktopServices::launcherProgress();
        launcher.setUp(count > 1 ? std::optional<int>(int(count - position)) : std::nullopt);
        if (job->kind() != OutputKind::video)
            launcher.setProgress((position + 0.01) / double(count));
        break;
    }
    case RunPolicy::Progress::shareOfJobs:
        // The share of jobs reached; a video shows its own progress.
        if (job->kind() != OutputKind::video)
            setCurrentProgress(double(position + 1) / double(count));
        break;
    }
}

void JobQueue::setStatus(const JobPtr& job, const QString& status) {
    job->setStatus(status);
    if (QThread::currentThread() == thread())
        emit jobStatusChanged(job);
    else
        onMainThread([this, job] { emit jobStatusChanged(job); });
}

void JobQueue::setCurrentProgress(double progress) {
    {
        QMutexLocker lock(&m_mutex);
        m_currentProgress = progress;
    }
    emit currentProgressChanged(progress);
}

void JobQueue::onMainThread(std::function<void()> change) {
    if (QThread::currentThread() == m_worker.get() && !m_sendsChangesAtOnce) {
        m_heldChanges.append(std::move(change));
        return;
    }
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void JobQueue::sendHeldChanges() {
    m_sendsChangesAtOnce = true;
    if (m_heldChanges.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [changes = std::exchange(m_heldChanges, {})] {
            for (const auto& change : changes)
                change();
        },
        Qt::QueuedConnection);
}

void JobQueue::holdChanges() {
    m_sendsChangesAtOnce = false;
}

bool JobQueue::isRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_isRunning;
}
QList<JobPtr> JobQueue::jobs() const {
    QMutexLocker lock(&m_mutex);
    return m_jobs;
}
std::optional<int> JobQueue::currentIndex() const {
    QMutexLocker lock(&m_mutex);
    return m_currentIndex;
}
JobPtr JobQueue::currentJob() const {
    QMutexLocker lock(&m_mutex);
    return m_currentJob;
}
double JobQueue::currentProgress() const {
    QMutexLocker lock(&m_mutex);
    return m_currentProgress;
}

QList<QUrl> JobQueue::inputFileURLs() const {
    QList<QUrl> urls;
    for (const JobPtr& job : jobs())
        urls.append(job->inputFileURL());
    return urls;
}

std::optional<int> JobQueue::completedPercent() const {
    const auto index = currentIndex();
    const qsizetype count = jobs().size();
    if (!index || count == 0)
        return std::nullopt;
    return int((*index - 1) * 100.0 / double(count));
}
