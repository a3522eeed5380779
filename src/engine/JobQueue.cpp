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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
thread_local JobSlot* slotOfThisThread = nullptr;
} // namespace

JobSlot* JobSlot::current() {
    return slotOfThisThread;
}
void JobSlot::setCurrent(JobSlot* slot) {
    slotOfThisThread = slot;
}

JobQueue::JobQueue(RunPolicy policy, QObject* parent)
    : QObject(parent), m_policy(std::move(policy)) {}

JobQueue::~JobQueue() {
    if (m_slots.empty())
        return;
    m_isTerminated = true;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto& slot : m_slots)
            if (slot->process)
                slot->process->requestTerminate();
        m_turnMayHaveCome.wakeAll();
    }
    for (const auto& slot : m_slots)
        slot->thread->wait();
    DisplaySleepAssertion::release();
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
        m_firstWaiting = 0;
        m_turnMayHaveCome.wakeAll();
    }
    emit jobsChanged();
    addSlotsForWaitingJobs();
}

void JobQueue::addJobs(const QList<JobPtr>& jobs) {
    {
        QMutexLocker lock(&m_mutex);
        QList<JobPtr> compared = m_jobs;
        if (m_policy.resentFilesRunAgain && m_isRunning)
            compared.removeIf(
                [this](const JobPtr& job) { return m_endedJobs.contains(job->id()); });
        m_jobs += UniqueInputs::withoutDuplicates(jobs, compared);
        m_turnMayHaveCome.wakeAll();
    }
    emit jobsChanged();
    addSlotsForWaitingJobs();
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
    for (const auto& slot : m_slots) // the previous run's threads are done but not yet joined
        slot->thread->wait();
    DisplaySleepAssertion::acquire(); // one for the whole application, shared by both queues
    m_settings = RunSettings::fromPreferences();
    m_cores = SlotRules::usableCores();
    qsizetype count = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_slots.clear();
        m_isRunning = true;
        m_slotCount = SlotRules::slotCount(m_settings.maxConcurrentJobs, m_cores);
        m_takenJobs.clear();
        m_endedJobs.clear();
        m_slotClasses.clear();
        m_claims.clear();
        m_firstWaiting = 0;
        m_finishedCount = 0;
        m_overallProgress = 0;
        m_launcherCount.reset();
        m_runningJobs.clear();
        count = m_jobs.size();
    }
    m_isTerminated = false;
    if (m_policy.progress == RunPolicy::Progress::launcherEntry)
        DesktopServices::launcherProgress().reset();
    if (m_settings.copyOutputFilesToClipboard)
        DesktopServices::clipboard().clear();
    emit isRunningChanged(true);
    // One slot at least, even for an empty list: it finds nothing and ends the run.
    startSlots(int(std::clamp<qsizetype>(count, 1, m_slotCount)));
    return true;
}

void JobQueue::startSlots(int count) {
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < count && int(m_slots.size()) < m_slotCount; ++i) {
        auto slot = std::make_unique<JobSlot>();
        slot->number = int(m_slots.size());
        JobSlot* place = slot.get();
        slot->thread.reset(QThread::create([this, place] { slotLoop(*place); }));
        slot->thread->setObjectName(m_slots.empty() ? m_policy.threadName
                                                    : m_policy.threadName + u' ' +
                                                          QString::number(slot->number + 1));
        ++m_activeSlots;
        m_slots.push_back(std::move(slot));
        place->thread->start(QThread::LowPriority);
    }
}

void JobQueue::addSlotsForWaitingJobs() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { addSlotsForWaitingJobs(); }, Qt::QueuedConnection);
        return;
    }
    int wanted = 0;
    {
        QMutexLocker lock(&m_mutex);
        // With no slot left the run is ending: finishing it on the main thread takes up the new
        // jobs.
        if (!m_isRunning || m_activeSlots == 0 || m_isTerminated)
            return;
        wanted = int(std::min<qsizetype>(m_slotCount - qsizetype(m_slots.size()), waitingCount()));
    }
    if (wanted > 0)
        startSlots(wanted);
}

void JobQueue::slotLoop(JobSlot& slot) {
    JobSlot::setCurrent(&slot);
    while (const JobPtr job = takeNextJob(slot))
        runTakenJob(slot, job);
    // Whatever this slot still holds goes before the run's end, which the last slot posts.
    sendHeldChanges();
    bool isLast = false;
    {
        QMutexLocker lock(&m_mutex);
        isLast = --m_activeSlots == 0;
    }
    if (isLast)
        onMainThread([this] { finishRun(); });
    JobSlot::setCurrent(nullptr);
}

SlotClass JobQueue::slotClassOf(const Job& job) {
    if (const auto it = m_slotClasses.constFind(job.id()); it != m_slotClasses.cend())
        return *it;
    // One at a time, every job takes the whole machine; no header need be read.
    const SlotClass slotClass = takesOneAtATime() ? SlotClass::shared : SlotRules::classOf(job);
    m_slotClasses.insert(job.id(), slotClass);
    return slotClass;
}

QList<SlotClass> JobQueue::runningClasses() const {
    QList<SlotClass> classes;
    for (const auto& slot : m_slots)
        if (slot->job)
            classes.append(slot->slotClass);
    return classes;
}

qsizetype JobQueue::waitingCount() const {
    qsizetype count = 0;
    for (qsizetype i = m_firstWaiting; i < m_jobs.size(); ++i)
        if (!m_takenJobs.contains(m_jobs[i]->id()))
            ++count;
    return count;
}

JobPtr JobQueue::takeNextJob(JobSlot& slot) {
    QMutexLocker lock(&m_mutex);
    for (;;) {
        if (m_isTerminated)
            return {};
        while (m_firstWaiting < m_jobs.size() && m_takenJobs.contains(m_jobs[m_firstWaiting]->id()))
            ++m_firstWaiting;
        const QList<SlotClass> running = runningClasses();
        // Jobs start in list order: the first waiting one, or none.
        if (const qsizetype i = m_firstWaiting; i < m_jobs.size()) {
            const JobPtr& job = m_jobs[i];
            const SlotClass slotClass = slotClassOf(*job);
            if (SlotRules::turnOf(slotClass, running, m_slotCount) == SlotRules::Turn::start) {
                // Jobs start in list order, so their names are claimed in it too: they do not
                // depend on which job ends first.
                if (!job->outputProblem())
                    m_claims.claim(*job);
                m_takenJobs.insert(job->id());
                slot.job = job;
                slot.slotClass = slotClass;
                // Jobs still waiting behind this one will fill the other slots soon.
                const qsizetype sharing =
                    std::min<qsizetype>(m_slotCount, running.size() + 1 + (m_jobs.size() - i - 1));
                slot.toolThreads = SlotRules::toolThreads(slotClass, int(sharing), m_cores);
                return job;
            }
        }
        if (waitingCount() == 0 && running.isEmpty())
            return {};
        // Some job waits for its turn, or other slots still run and may see jobs added. Nothing
        // this slot did stays held while it waits.
        sendHeldChanges();
        m_turnMayHaveCome.wait(&m_mutex);
        holdChanges();
    }
}

void JobQueue::runTakenJob(JobSlot& slot, const JobPtr& job) {
    qsizetype position = 0;
    qsizetype count = 0;
    {
        QMutexLocker lock(&m_mutex);
        position = m_jobs.indexOf(job);
        count = m_jobs.size();
    }
    QElapsedTimer timer;
    timer.start();
    job->setProgress(0);
    onMainThread([this, job, position, count] { jobStarted(job, int(position), count); });
    std::optional<QString> error;
    {
        StandInLease standIn(*job); // made as the job starts, gone when the job is done
        error = runJob(slot, job, standIn);
        // Messages speak of the user's file, never of the stand-in read in its place.
        if (error && job->userInputURL() != job->inputFileURL())
            error->replace(job->inputFileURL().toLocalFile(), job->userInputURL().toLocalFile());
        job->setError(error);
        job->setTotalTime(timer.nsecsElapsed() / 1e9);
        afterJob(job);
    }
    job->setProgress(1);
    {
        // Ended before anyone hears of it: a file sent again on hearing is a new job.
        QMutexLocker lock(&m_mutex);
        m_endedJobs.insert(job->id());
        if (error) // the name is free again for the jobs still to claim one
            m_claims.release(*job);
    }
    onMainThread([this, job] { jobEnded(job); });
    // Beside other slots, what this job did reaches the main thread before another slot can
    // take the turn it frees: the main thread hears of jobs in the order things happened.
    if (!takesOneAtATime())
        sendHeldChanges();
    {
        QMutexLocker lock(&m_mutex);
        slot.job.reset();
        slot.toolThreads.reset();
        m_turnMayHaveCome.wakeAll();
    }
}

void JobQueue::afterJob(const JobPtr& job) {
    // A stopped job leaves no trace: nothing written, nothing removed, nothing recorded.
    if (job->error() == stoppedMessage())
        return;
    AfterJobSteps::copyTags(*job);
    AfterJobSteps::cleanUpInput(*job);
    // Told on the main thread, with the job's other news, to whatever records results: the
    // slot meanwhile goes on to the next job.
    onMainThread([job] { emit JobOutcomes::shared().jobEnded(job); });
    if (m_settings.retainCreationDate)
        AfterJobSteps::retainCreationDate(*job);
}

void JobQueue::finishRun() {
    for (const auto& slot : m_slots)
        slot->thread->wait();
    // Jobs appended after the slots read the list for the last time, but before the run could
    // end here on the main thread, belong to this run: new slots go on with them.
    qsizetype waiting = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_slots.clear();
        if (!m_isTerminated)
            waiting = waitingCount();
    }
    if (waiting > 0) {
        startSlots(int(std::min<qsizetype>(waiting, m_slotCount)));
        return;
    }
    QList<JobPtr> jobs;
    {
        QMutexLocker lock(&m_mutex);
        m_currentJob.reset();
        m_currentIndex.reset();
        m_runningJobs.clear();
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
    emit runningJobsChanged();
    emit isRunningChanged(false);
    emit runFinished(jobs);
}

void JobQueue::terminate() {
    if (!isRunning())
        return;
    m_isTerminated = true;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto& slot : m_slots)
            if (slot->process)
                slot->process->requestTerminate();
        m_turnMayHaveCome.wakeAll();
    }
    // Each slot removes what its stopped job wrote (only it knows whether the result was
    // already complete), so nothing is deleted from here.

    // Trimming the list waits for the events already queued (a job may still start or end).
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                QMutexLocker lock(&m_mutex);
                // What ended before the stop stays; the jobs being stopped go with those that
                // never ran, even when a slot is already past its job's end.
                m_jobs.removeIf([this](const JobPtr& job) {
                    return !m_endedJobs.contains(job->id()) || job->error() == stoppedMessage();
                });
                m_firstWaiting = 0;
            }
            emit jobsChanged();
        },
        Qt::QueuedConnection);
}

QString JobQueue::stoppedMessage() {
    return QCoreApplication::translate("JobQueue", "Compression stopped");
}

std::optional<QString> JobQueue::runJob(JobSlot& slot, const JobPtr& job, StandInLease& standIn) {
    if (auto problem = job->outputProblem())
        return problem;
    if (!FileType::classify(job->inputFileURL()).isSupported())
        return QCoreApplication::translate("JobQueue", "File format is not supported");
    if (auto problem = OutputGuard::inputProblem(*job))
        return problem;
    // What the job reads, to tell later whether the input is still that file (the user's file,
    // which any stand-in is made from next).
    job->setInputIdentity(FileStamp::of(job->userInputURL().toLocalFile()));
    if (m_isTerminated)
        return stoppedMessage();
    if (auto problem = standIn.take())
        return problem;

    auto staging = OutputGuard::stage(*job, m_staging, slot.number);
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
    // A file that changed while it was read is not settled: the result is of a file that is no
    // longer there, so it goes, and the input stays as it is.
    if (!error)
        if (const auto change = OutputGuard::inputChange(*job)) {
            job->setInputChangedWhileRunning();
            error = QCoreApplication::translate(
                        "JobQueue",
                        "The input changed while it was being compressed (%1), so its result was "
                        "discarded")
                        .arg(*change);
        }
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
        setStatus(job, QCoreApplication::translate("JobQueue", "Compressing"));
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
        setStatus(job, QCoreApplication::translate("JobQueue", "Compressing"));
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
            JobSlot::current()->process = handle;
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
        BuiltCommand command = buildProcess(*job, m_settings);
        // Beside other jobs a tool keeps to its share of the cores (pngquant and the GIF
        // encoder spread over all of them by default); the bytes are the same either way.
        if (const auto threads = JobSlot::current()->toolThreads)
            command.environment.insert(u"OMP_NUM_THREADS"_s, QString::number(*threads));
        std::optional<ProgressReader> reader;
        if (readsProgress(*job)) {
            onMainThread([this, job] {
                job->setProgress(0);
                if (job == currentJob())
                    setCurrentProgress(0);
            });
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
    job->setProgress(clamped);
    emit jobProgressChanged(job);
    if (const auto status =
            ProgressReader::statusFor(job->kind(), fraction, m_policy.showsFinalizing))
        setStatus(job, *status);
    if (job == currentJob()) {
        setCurrentProgress(clamped);
        if (takesOneAtATime() && m_policy.progress == RunPolicy::Progress::launcherEntry)
            DesktopServices::launcherProgress().setProgress(clamped);
    }
    updateOverallProgress();
}

void JobQueue::jobStarted(const JobPtr& job, int position, qsizetype count) {
    {
        QMutexLocker lock(&m_mutex);
        // Kept in list order: the first running job is the current one.
        qsizetype at = 0;
        while (at < m_runningJobs.size() && m_jobs.indexOf(m_runningJobs[at]) < position)
            ++at;
        m_runningJobs.insert(at, job);
        m_currentJob = m_runningJobs.first();
        m_currentIndex = int(m_jobs.indexOf(m_currentJob) + 1);
    }
    emit runningJobsChanged();
    emit currentJobChanged();
    emit currentIndexChanged();
    if (job == currentJob())
        jobAnnounced(job, position, count);
    updateOverallProgress();
}

void JobQueue::jobEnded(const JobPtr& job) {
    bool currentMoved = false;
    {
        QMutexLocker lock(&m_mutex);
        m_runningJobs.removeOne(job);
        ++m_finishedCount;
        // Between two jobs the last one stays current until the next starts.
        if (!m_runningJobs.isEmpty() && m_currentJob != m_runningJobs.first()) {
            m_currentJob = m_runningJobs.first();
            m_currentIndex = int(m_jobs.indexOf(m_currentJob) + 1);
            currentMoved = true;
        }
    }
    emit runningJobsChanged();
    if (currentMoved) {
        emit currentJobChanged();
        emit currentIndexChanged();
    }
    updateOverallProgress();
    emit jobFinished(job);
}

void JobQueue::updateOverallProgress() {
    double progress = 0;
    qsizetype count = 0;
    int finished = 0;
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        count = m_jobs.size();
        finished = m_finishedCount;
        double done = finished;
        for (const JobPtr& running : std::as_const(m_runningJobs))
            done += running->progress();
        progress = count > 0 ? std::clamp(done / double(count), 0.0, 1.0) : 0.0;
        changed = progress != m_overallProgress;
        m_overallProgress = progress;
    }
    if (changed)
        emit overallProgressChanged(progress);
    // One at a time, the launcher entry follows the current job (see jobAnnounced); beside one
    // another, it shows the finished work and the jobs not finished yet.
    if (takesOneAtATime() || m_policy.progress != RunPolicy::Progress::launcherEntry)
        return;
    auto& launcher = DesktopServices::launcherProgress();
    // As one at a time: a count while more than one job is listed, kept once all have ended
    // (the run's end clears the entry).
    const std::optional<int> left =
        count > 1 ? std::optional<int>(int(count - finished)) : std::nullopt;
    if (finished < count && left != m_launcherCount) {
        m_launcherCount = left;
        launcher.setUp(left);
    }
    if (changed)
        launcher.setProgress(progress);
}

void JobQueue::jobAnnounced(const JobPtr& job, int position, qsizetype count) {
    switch (m_policy.progress) {
    case RunPolicy::Progress::launcherEntry: {
        if (!takesOneAtATime())
            break; // the overall progress drives the entry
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
    if (JobSlot* slot = JobSlot::current(); slot && !slot->sendsChangesAtOnce) {
        slot->heldChanges.append(std::move(change));
        return;
    }
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void JobQueue::sendHeldChanges() {
    JobSlot* slot = JobSlot::current();
    if (!slot)
        return;
    slot->sendsChangesAtOnce = true;
    if (slot->heldChanges.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [changes = std::exchange(slot->heldChanges, {})] {
            for (const auto& change : changes)
                change();
        },
        Qt::QueuedConnection);
}

void JobQueue::holdChanges() {
    if (JobSlot* slot = JobSlot::current())
        slot->sendsChangesAtOnce = false;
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
double JobQueue::overallProgress() const {
    QMutexLocker lock(&m_mutex);
    return m_overallProgress;
}
QList<JobPtr> JobQueue::runningJobs() const {
    QMutexLocker lock(&m_mutex);
    return m_runningJobs;
}
int JobQueue::finishedCount() const {
    QMutexLocker lock(&m_mutex);
    return m_finishedCount;
}
int JobQueue::slotCount() const {
    QMutexLocker lock(&m_mutex);
    return m_slotCount;
}

QList<QUrl> JobQueue::inputFileURLs() const {
    QList<QUrl> urls;
    for (const JobPtr& job : jobs())
        urls.append(job->inputFileURL());
    return urls;
}

std::optional<int> JobQueue::completedPercent() const {
    QMutexLocker lock(&m_mutex);
    const qsizetype count = m_jobs.size();
    if (!m_currentIndex || count == 0)
        return std::nullopt;
    // One at a time, the jobs before the current one are those that ended.
    const int finished = m_slotCount <= 1 ? *m_currentIndex - 1 : m_finishedCount;
    return int(finished * 100.0 / double(count));
}
