/*
 * Runs the current inputs through the job queue and turns the queue's state into the button text,
 * progress line and result rows. compress() builds jobs from the options and trim ranges, fills
 * the queue and starts it; the queue's signals then drive the progress text. When the run ends,
 * finish() keeps the jobs and takes the time, savings, error and notification from a report. New
 * or cleared inputs drop the kept jobs, and with them the result rows.
 */
#include "app/compress/CompressRun.h"

#include "app/compress/CompressBanners.h"
#include "app/compress/CompressOptions.h"
#include "app/compress/InputSetting.h"
#include "app/compress/TrimRanges.h"
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "settings/Preferences.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

CompressRun::CompressRun(Parts parts, Collaborators with, QObject* parent)
    : QObject(parent), m_parts(parts), m_with(std::move(with)) {
    JobQueue& runner = m_parts.runner;
    // A change of running state affects the results as well as the progress line, so both signals
    // go out.
    connect(&runner, &JobQueue::isRunningChanged, this, [this] {
        emit changed();
        emit progressChanged();
    });
    connect(&runner, &JobQueue::jobsChanged, this, &CompressRun::progressChanged);
    connect(&runner, &JobQueue::currentIndexChanged, this, &CompressRun::progressChanged);
    connect(&runner, &JobQueue::overallProgressChanged, this, &CompressRun::progressChanged);
    connect(&runner, &JobQueue::currentProgressChanged, this, &CompressRun::progressChanged);
    connect(&runner, &JobQueue::runFinished, this, [this](const QList<JobPtr>& jobs) {
        // The flag is cleared as it is read, so finish() handles a run started by compress() once
        // and ignores an end that it is not waiting for.
        if (std::exchange(m_awaitingRun, false))
            finish(jobs);
    });
    connect(&m_parts.options, &CompressOptions::changed, this, &CompressRun::buttonChanged);
}

void CompressRun::inputsSet() {
    // A run in progress keeps its jobs; only the results of the last run are cleared then.
    if (!isRunning())
        m_parts.runner.clearJobs();
    m_finishedJobs.clear();
    m_errorMessage.reset();
    m_timeTaken.reset();
    m_reducedSizeString.reset();
    emit changed();
    emit buttonChanged();
}

void CompressRun::inputsCleared() {
    m_parts.runner.clearJobs();
    m_finishedJobs.clear();
    emit changed();
    emit buttonChanged();
}

// The added jobs take the options and trim ranges as they are now.
void CompressRun::join(const QList<QUrl>& urls) {
    m_parts.runner.addJobs(buildJobs(urls));
    emit changed();
    emit buttonChanged();
}

bool CompressRun::isRunning() const {
    return m_parts.runner.isRunning();
}

QList<JobPtr> CompressRun::buildJobs(const QList<QUrl>& urls) const {
    OptionSet options = m_parts.options.forJobs();
    options.startTimes = m_parts.trimRanges.startTimes();
    options.endTimes = m_parts.trimRanges.endTimes();
    return JobFactory::makeJobs(urls, options);
}

QString CompressRun::compressButtonText() const {
    const InputSet& inputs = m_parts.inputs;
    // "Convert" needs video inputs alone: with an image among three files and GIF as the format,
    // the button says "Compress 3 files".
    const bool converts =
        inputs.hasVideoInput && !inputs.hasImageInput && m_parts.options.convertsToGif();
    const int count = int(inputs.urls.size());
    if (count > 1)
        return converts ? tr("Convert %1 files").arg(count) : tr("Compress %1 files").arg(count);
    return converts ? tr("Convert") : tr("Compress");
}

double CompressRun::runProgress() const {
    return m_parts.runner.overallProgress();
}

QString CompressRun::runningText() const {
    if (!isRunning())
        return {};
    const JobQueue& runner = m_parts.runner;
    const int count = int(runner.jobs().size());
    // The fraction is cut, not rounded, so 100 is not shown early. With two slots and four files,
    // one done and 0.375 overall reads "Compressing 4 files, 1 done 37%".
    const int percent = int(runner.overallProgress() * 100);
    // Side by side, the files done and the overall share; the rows show each job's own.
    if (runner.slotCount() > 1 && count > 1)
        return tr("Compressing %1 files, %2 done %3%")
            .arg(count)
            .arg(runner.finishedCount())
            .arg(percent);
    const int current = int(runner.currentProgress() * 100);
    // Without a current index, or with a single file, the text falls through to the plain
    // percentage below.
    if (const auto index = runner.currentIndex(); index && count > 1)
        return tr("Compressing %1/%2 files %3%").arg(*index).arg(count).arg(current);
    return tr("Compressing %1%").arg(current);
}

void CompressRun::compress() {
    const InputSet& inputs = m_parts.inputs;
    if (isRunning() || inputs.urls.isEmpty())
        return;
    m_errorMessage.reset();
    const QList<JobPtr> jobs = buildJobs(inputs.urls);
    JobQueue& runner = m_parts.runner;
    // Jobs of the last run are removed first, so the queue holds just this run's files.
    runner.clearJobs();
    runner.addJobs(jobs);
    m_finishedJobs.clear();
    // The banner keeps this function and calls it when its delay is over, so it sees the running
    // state of that moment.
    m_parts.banners.runStarted([this] { return isRunning(); });
    m_startDate = QDateTime::currentDateTime();
    m_awaitingRun = runner.run();
    // The queue refused to start, so no end will be reported and the reminder must be withdrawn
    // here.
    if (!m_awaitingRun)
        m_parts.banners.runNotStarted();
    emit changed();
}

// Stores what the run left behind before emitting changed(), since the result properties are read
// again on that signal. The report decides whether there is a notification to post.
void CompressRun::finish(const QList<JobPtr>& jobs) {
    m_finishedJobs = jobs;
    const RunReport report =
        RunReport::of(jobs, m_parts.options.convertsToGif(), prefs::notifyWhenFinish.read());
    m_timeTaken = report.timeTaken;
    m_parts.banners.runEnded();
    m_errorMessage = report.errorMessage;
    m_reducedSizeString = report.reducedSizeString;
    if (report.notification)
        m_with.post(*report.notification);
    emit changed();
    emit progressChanged();
}

bool CompressRun::hasResults() const {
    return !isRunning() && !m_finishedJobs.isEmpty();
}

QString CompressRun::resultHeader() const {
    if (m_finishedJobs.size() == 1)
        return tr("Output file");
    return tr("Output files (%1)").arg(m_finishedJobs.size());
}

// A failed job is named after its input, a finished one after its output. The error text stays
// empty in the row when the run's message already shows it.
QVariantList CompressRun::resultRows() const {
    QVariantList rows;
    for (const JobPtr& job : m_finishedJobs) {
        const auto error = job->error();
        const QString output = job->outputFileURL().toLocalFile();
        rows.append(QVariantMap{
            {u"name"_s, error ? job->userInputURL().fileName() : QFileInfo(output).fileName()},
            {u"path"_s, output},
            {u"failed"_s, error.has_value()},
            {u"error"_s, m_errorMessage ? QString() : error.value_or(QString())},
            {u"exists"_s, !error && QFileInfo(output).isFile()}});
    }
    return rows;
}

bool CompressRun::hasOutputs() const {
    // Looks at the disk on each call, so an output that was moved or deleted since the run does
    // not count.
    return std::any_of(m_finishedJobs.cbegin(), m_finishedJobs.cend(), [](const JobPtr& job) {
        return !job->error() && QFileInfo(job->outputFileURL().toLocalFile()).isFile();
    });
}

void CompressRun::showOutputsInFileManager() {
    QList<QUrl> outputs;
    // Failed jobs and outputs no longer on disk are left out. If none remain, the file manager is
    // not opened.
    for (const JobPtr& job : std::as_const(m_finishedJobs))
        if (!job->error() && QFileInfo(job->outputFileURL().toLocalFile()).isFile())
            outputs.append(job->outputFileURL());
    if (!outputs.isEmpty())
        m_with.reveal(outputs);
}

void CompressRun::showOutputInFileManager(const QString& path) {
    // A path that does not lead to an existing file is ignored, which also covers the rows of
    // failed jobs without an output.
    if (QFileInfo(path).isFile())
        m_with.reveal({QUrl::fromLocalFile(path)});
}
