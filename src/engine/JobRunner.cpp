/*
 * Works through a list of jobs one after another on a single low-priority worker thread. run()
 * starts the thread, runLoop() takes each job through its checks, its route and the steps after
 * it, and finishRun() joins the thread and reports the end. The worker does not change the current
 * job, index or progress itself: it posts those changes to the runner's own thread, where they are
 * written under the mutex and then signalled. Stopping is cooperative, through an atomic flag that
 * the loop and the tool hooks read, plus a terminate request posted to the process at work.
 */
#include "engine/JobRunner.h"

#include "engine/AfterJobSteps.h"
#include "engine/CommandlineHelper.h"
#include "engine/MediaProbe.h"
#include "engine/OutputGuard.h"
#include "engine/ProgressReader.h"
#include "engine/ToolRoute.h"
#include "engine/TransparentExport.h"
#include "history/ResultsStep.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "model/Preferences.h"
#include "platform/DesktopServices.h"

#include <QElapsedTimer>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

JobRunner::JobRunner(const QString &threadName, QObject *parent)
    : QObject(parent), m_threadName(threadName) {}

// A worker that still exists means finishRun() has not run. Its queued call is dropped with this
// object, so the join and the release of the sleep assertion happen here instead.
JobRunner::~JobRunner() {
  if (m_worker) {
    m_isTerminated = true;
    {
      QMutexLocker lock(&m_mutex);
      if (m_currentProcess)
        QMetaObject::invokeMethod(m_currentProcess,
                                  &ProcessHandle::requestTerminate,
                                  Qt::QueuedConnection);
    }
    m_worker->wait();
    DisplaySleepAssertion::release();
  }
}

void JobRunner::replaceJobs(const QList<JobPtr> &jobs) {
  {
    QMutexLocker lock(&m_mutex);
    m_jobs = jobs;
  }
  // Signals go out after the lock is released, because a directly connected handler may call a
  // getter that takes the same mutex.
  emit jobsChanged();
}

void JobRunner::appendJobsWhere(
    const QList<JobPtr> &jobs,
    const std::function<bool(const QList<JobPtr> &listed, const Job &job)>
        &keep) {
  {
    QMutexLocker lock(&m_mutex);
    // The predicate sees the list as it grows, so a job can also be compared with those added
    // earlier in the same call. It runs with the mutex held and should work from the list it is
    // given, not call jobs().
    for (const JobPtr &job : jobs)
      if (keep(m_jobs, *job))
        m_jobs.append(job);
  }
  emit jobsChanged();
}

bool JobRunner::run() {
  if (isRunning())
    return false;
  if (m_worker) { // the previous run's thread is done but not yet joined
    m_worker->wait();
    m_worker.reset();
  }
  DisplaySleepAssertion::acquire(); // one for the whole application, shared by
                                    // both runners
  {
    QMutexLocker lock(&m_mutex);
    m_isRunning = true;
  }
  // Cleared before the thread starts, or a stop of the previous run would end this one at its
  // first check.
  m_isTerminated = false;
  runStarting();
  if (prefs::copyOutputFilesToClipboard.read())
    DesktopServices::clipboard().clear();
  emit isRunningChanged(true);

  m_worker.reset(QThread::create([this] { runLoop(); }));
  m_worker->setObjectName(m_threadName);
  m_worker->start(QThread::LowPriority);
  return true;
}

void JobRunner::jobAnnounced(const JobPtr &, int, qsizetype) {}

void JobRunner::runLoop() {
  for (int position = 0;; ++position) {
    if (m_isTerminated)
      break;
    JobPtr job;
    qsizetype count = 0;
    {
      QMutexLocker lock(
          &m_mutex); // the list is read afresh: jobs added meanwhile run too
      // Compared with the current size, not one taken at the start: with 2 jobs listed and a third
      // added during the second, position 2 is still run.
      if (position >= m_jobs.size())
        break;
      job = m_jobs.at(position);
      count = m_jobs.size();
    }
    QElapsedTimer timer;
    timer.start();
    // Everything is captured by value, since the loop may have moved on when this is delivered.
    // The published index is 1-based: position 0 becomes index 1.
    onMainThread([this, job, position, count] {
      {
        QMutexLocker lock(&m_mutex);
        m_currentJob = job;
        m_currentIndex = position + 1;
      }
      emit currentJobChanged();
      emit currentIndexChanged();
      jobAnnounced(job, position, count);
    });

    const std::optional<QString> error = runJob(job, false);
    job->setError(error);
    // Taken before the steps below, so their time is not counted. Nanoseconds become seconds:
    // 2500000000 gives 2.5.
    job->setTotalTime(timer.nsecsElapsed() / 1e9);

    if (job->kind() == OutputKind::image && prefs::retainImageMetadata.read())
      AfterJobSteps::retainMetadata(*job);
    AfterJobSteps::copyTags(*job);
    AfterJobSteps::cleanUpInput(*job);
    ResultsStep::record(job);
    AfterJobSteps::retainCreationDate(*job);
    // Posted after the error, the time and the steps, so receivers see the job in its final state.
    // A stopped job passes through here too, as the flag is tested only at the top of the loop.
    onMainThread([this, job] { emit jobFinished(job); });
  }
  // Queued calls arrive in the order they were posted, so this comes after the last jobFinished.
  onMainThread([this] { finishRun(); });
}

void JobRunner::finishRun() {
  QList<JobPtr> jobs;
  {
    QMutexLocker lock(&m_mutex);
    m_currentJob.reset();
    m_currentIndex.reset();
    m_isRunning = false;
    jobs = m_jobs;
  }
  if (m_worker) {
    // Posting finishRun() is the last thing the loop does, so this wait is short. It is made
    // without the mutex, which the worker may still need.
    m_worker->wait();
    m_worker.reset();
  }
  runEnding();
  AfterJobSteps::wrapUpRun(jobs);
  // Released even while the other runner is still going: one assertion serves
  // both.
  DisplaySleepAssertion::release();
  emit currentJobChanged();
  emit currentIndexChanged();
  emit isRunningChanged(false);
  emit runFinished(jobs);
}

void JobRunner::terminate() {
  if (!isRunning())
    return;
  // Set before the process is looked up, so the stop also holds when no tool is running at this
  // moment.
  m_isTerminated = true;
  JobPtr current;
  {
    QMutexLocker lock(&m_mutex);
    if (m_currentProcess)
      QMetaObject::invokeMethod(m_currentProcess,
                                &ProcessHandle::requestTerminate,
                                Qt::QueuedConnection);
    current = m_currentJob;
  }
  if (current)
    OutputGuard::removePartialResult(*current);

  // Trimming the list waits for the events already queued (the current job may
  // still change).
  QMetaObject::invokeMethod(
      this,
      [this] {
        {
          QMutexLocker lock(&m_mutex);
          if (!m_currentJob) {
            m_jobs.clear();
          } else {
            const QUuid id = m_currentJob->id();
            const auto it = std::find_if(
                m_jobs.begin(), m_jobs.end(),
                [&](const JobPtr &job) { return job->id() == id; });
            m_jobs.erase(it, m_jobs.end());
          }
        }
        emit jobsChanged();
      },
      Qt::QueuedConnection);
}

std::optional<QString> JobRunner::runJob(const JobPtr &job, bool isRetry) {
  if (!FileType::classify(job->inputFileURL()).isSupported())
    return u"File format is not supported"_s;
  if (auto problem = OutputGuard::inputProblem(*job))
    return problem;
  // Claimed on the first attempt only; a retry goes through the checks above again but keeps the
  // output already claimed.
  if (!isRetry)
    OutputGuard::claimFreshOutput(*job);

  const Route route = chooseRoute(*job);
  switch (route.kind) {
  case Route::Kind::transparentExport:
    return runTransparentExport(job);
  case Route::Kind::inProcessImage:
    return ImageRoutes::run(route.imageRoute, *job);
  case Route::Kind::tool:
    break;
  }
  return runToolRoute(job, isRetry);
}

// The pointer is stored under the mutex because terminate() and the destructor read it from
// another thread to post their request.
std::function<void(ProcessHandle *)> JobRunner::processTracker() {
  return [this](ProcessHandle *handle) {
    QMutexLocker lock(&m_mutex);
    m_currentProcess = handle;
  };
}

std::optional<QString> JobRunner::runToolRoute(const JobPtr &job,
                                               bool isRetry) {
  const BuiltCommand command = commandFor(*job);
  const OutputKind kind = job->kind();

  std::optional<ProgressReader> reader;
  if (readsProgress(*job)) {
    // Posted ahead of any fraction from this tool, so the bar does not keep the previous job's
    // value.
    onMainThread([this] { setCurrentProgress(0); });
    reader = ProgressReader::forJob(
        *job, MediaProbe::probe(job->inputFileURL().toLocalFile()).duration);
  }
  setStatus(job,
            ToolRoute::initialStatus(
                kind, PathNames::lowerExtension(job->inputFileURL()), isRetry));

  ToolRoute::Hooks hooks;
  hooks.processStarted = processTracker();
  hooks.shouldStop = [this] { return m_isTerminated.load(); };
  hooks.progress = [this, job](double fraction) {
    onMainThread([this, job, fraction] { publishProgress(job, fraction); });
  };
  const ToolRoute::Outcome outcome =
      ToolRoute::run(*job, command, reader, retriesAtLowerQuality(kind), hooks);
  // The retry goes back through runJob(), so the input is checked, the route chosen and the
  // command built anew.
  if (outcome.runAgainAtLowerQuality)
    return runJob(job, true);
  return outcome.error;
}

std::optional<QString> JobRunner::runTransparentExport(const JobPtr &job) {
  auto prepared = TransparentExport::prepare(*job);
  // The preparation yields either an error message, which ends the job here, or the command to
  // run.
  if (const auto *message = std::get_if<QString>(&prepared))
    return *message;
  // No status text and no progress on this route.
  ToolRoute::Hooks hooks;
  hooks.processStarted = processTracker();
  hooks.shouldStop = [this] { return m_isTerminated.load(); };
  return ToolRoute::run(*job, std::get<BuiltCommand>(prepared), std::nullopt,
                        false, hooks)
      .error;
}

void JobRunner::setStatus(const JobPtr &job, const QString &status) {
  // The text is set at once on the calling thread, while the signal is emitted on the runner's
  // thread. From the worker it arrives later, when the job may already hold a newer status.
  job->setStatus(status);
  if (QThread::currentThread() == thread())
    emit jobStatusChanged(job);
  else
    onMainThread([this, job] { emit jobStatusChanged(job); });
}

void JobRunner::setCurrentProgress(double progress) {
  {
    QMutexLocker lock(&m_mutex);
    m_currentProgress = progress;
  }
  emit currentProgressChanged(progress);
}

void JobRunner::onMainThread(std::function<void()> change) {
  // Always queued, even when called on the runner's own thread, so the change never runs inside
  // the caller and the worker does not wait for it.
  QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

bool JobRunner::isRunning() const {
  QMutexLocker lock(&m_mutex);
  return m_isRunning;
}
QList<JobPtr> JobRunner::jobs() const {
  QMutexLocker lock(&m_mutex);
  // A copy of the list, which callers can walk while the runner changes its own; the job objects
  // themselves are shared.
  return m_jobs;
}
std::optional<int> JobRunner::currentIndex() const {
  QMutexLocker lock(&m_mutex);
  return m_currentIndex;
}
JobPtr JobRunner::currentJob() const {
  QMutexLocker lock(&m_mutex);
  return m_currentJob;
}
double JobRunner::currentProgress() const {
  QMutexLocker lock(&m_mutex);
  return m_currentProgress;
}
