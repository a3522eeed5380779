#include "automation/Watcher.h"

#include "automation/BackgroundRunner.h"
#include "automation/FolderMonitor.h"
#include "automation/NotchPanel.h"
#include "model/FileType.h"
#include "model/Preferences.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Watcher::Watcher(QObject* parent) : QObject(parent) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMilliseconds);
    connect(&m_debounce, &QTimer::timeout, this, &Watcher::handOver);
}

Watcher::~Watcher() {
    stopWatching();
}

Watcher& Watcher::shared() {
    static Watcher* instance = new Watcher; // lives until the process ends
    return *instance;
}

void Watcher::setRunner(BackgroundRunner* runner) {
    QMutexLocker lock(&m_mutex);
    m_runner = runner;
}

void Watcher::setNotchPanel(NotchPanel* panel) {
    QMutexLocker lock(&m_mutex);
    m_notchPanel = panel;
}

void Watcher::setForegroundJobs(std::function<QList<JobPtr>()> jobs) {
    QMutexLocker lock(&m_mutex);
    m_foregroundJobs = std::move(jobs);
}

void Watcher::stopWatching() {
    for (auto& monitor : m_folderWatchers)
        monitor->cancel();
    m_folderWatchers.clear();
    // A pending delivery ends without a hand-over; its jobs stay queued for the next batch.
    m_debounce.stop();
    m_subscribed = false;
}

void Watcher::startWatching(const QList<WatchSetting>& records) {
    stopWatching();
    for (const WatchSetting& record : records) {
        auto monitor = std::make_unique<FolderMonitor>(record.folder);
        monitor->fetchFileList();
        monitor->startMonitoring(
            [this, record](const QString& path) { handleNewFile(path, record); });
        m_folderWatchers.push_back(std::move(monitor));
    }
    m_subscribed = true;
}

int Watcher::monitorCount() const {
    return int(m_folderWatchers.size());
}

std::pair<quint64, quint64> Watcher::monitorChangesAndCpuNanoseconds() const {
    std::pair<quint64, quint64> sum;
    for (const auto& monitor : m_folderWatchers) {
        const FolderMonitor::Stats stats = monitor->stats();
        sum.first += stats.changes;
        sum.second += stats.cpuNanoseconds;
    }
    return sum;
}

void Watcher::addJobs(const QList<JobPtr>& jobs) {
    if (jobs.isEmpty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_jobQueue += jobs;
    }
    // Every addition restarts the half-second wait, on the main thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_subscribed)
                m_debounce.start();
        },
        Qt::QueuedConnection);
}

QList<JobPtr> Watcher::pendingJobs() const {
    QMutexLocker lock(&m_mutex);
    return m_jobQueue;
}

bool Watcher::isOwnResult(const QString& path) const {
    std::function<QList<JobPtr>()> foregroundJobs;
    BackgroundRunner* runner = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        foregroundJobs = m_foregroundJobs;
        runner = m_runner;
    }
    QList<JobPtr> listed;
    if (foregroundJobs)
        listed = foregroundJobs();
    if (runner)
        listed += runner->jobs();
    for (const JobPtr& job : std::as_const(listed)) {
        if (job->outputFileURL().toLocalFile() == path ||
            job->originalOutputURL().toLocalFile() == path ||
            job->targetOutputURL().toLocalFile() == path)
            return true;
    }
    return false;
}

void Watcher::handleNewFile(const QString& path, const WatchSetting& record) {
    if (isOwnResult(path))
        return;
    // The record as stored now: edits apply to the next file, a removed record stops jobs.
    const QList<WatchSetting> stored = WatchSettings::read();
    const auto current = std::find_if(stored.cbegin(), stored.cend(),
                                      [&](const WatchSetting& r) { return r.id == record.id; });
    if (current == stored.cend())
        return;
    if (JobPtr job = jobForNewFile(path, *current)) {
        {
            QMutexLocker lock(&m_mutex);
            m_recordOfJob.insert(job->id(), *current);
        }
        addJobs({job});
    }
}

QList<JobPtr> Watcher::takeUnsettled(QList<JobPtr>& batch) {
    // A copy or download still in progress would be compressed half-done and, with removal on,
    // the file being written would go to the Trash. From the first folder job whose file has
    // changed size since the job was made, the batch waits for another round (so each folder's
    // order holds); such jobs are made afresh from the file as it is then.
    qsizetype firstUnsettled = batch.size();
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const JobPtr& job = batch.at(i);
        bool fromFolder = false;
        {
            QMutexLocker lock(&m_mutex);
            fromFolder = m_recordOfJob.contains(job->id());
        }
        const QFileInfo input(job->inputFileURL().toLocalFile());
        if (fromFolder && input.exists() && input.size() != job->inputFileSize().value_or(-1)) {
            firstUnsettled = i;
            break;
        }
    }
    QList<JobPtr> waiting;
    for (qsizetype i = firstUnsettled; i < batch.size(); ++i) {
        const JobPtr& job = batch.at(i);
        std::optional<WatchSetting> record;
        {
            QMutexLocker lock(&m_mutex);
            if (auto it = m_recordOfJob.constFind(job->id()); it != m_recordOfJob.cend())
                record = *it;
        }
        const QFileInfo input(job->inputFileURL().toLocalFile());
        if (!record || input.size() == job->inputFileSize().value_or(-1)) {
            waiting.append(job);
            continue;
        }
        QMutexLocker lock(&m_mutex);
        m_recordOfJob.remove(job->id());
        lock.unlock();
        if (JobPtr fresh = jobForNewFile(input.filePath(), *record)) {
            lock.relock();
            m_recordOfJob.insert(fresh->id(), *record);
            waiting.append(fresh);
        }
    }
    batch.resize(firstUnsettled);
    QMutexLocker lock(&m_mutex);
    for (const JobPtr& job : std::as_const(batch))
        m_recordOfJob.remove(job->id());
    return waiting;
}

JobPtr Watcher::jobForNewFile(const QString& path, const WatchSetting& record) {
    const QUrl url = QUrl::fromLocalFile(path);
    const FileType::Kind kind = FileType::classify(url).kind();
    using WF = WatchSetting::FileType;
    const bool wanted = (kind == FileType::Kind::image && record.fileType != WF::video) ||
                        (kind == FileType::Kind::video && record.fileType != WF::image);
    if (!wanted)
        return nullptr;

    OutputType type;
    if (kind == FileType::Kind::image) {
        type = ImageOutput{record.imageQuality, record.imageFormat.value_or(ImageFormat::same),
                           record.imageDimension.value_or(ImageDimension::same)};
    } else {
        // The record's transparency field is not consulted: no control sets it.
        type =
            VideoOutput{record.videoQuality, record.videoDimension.value_or(VideoDimension::same),
                        record.videoFormat,  true,
                        record.removeAudio,  false,
                        std::nullopt,        std::nullopt};
    }
    const QString nameFormat = record.outputFileNameFormat.value_or(QString()).isEmpty()
                                   ? prefs::outputFileNameFormat.read()
                                   : *record.outputFileNameFormat;
    return std::make_shared<Job>(url, type, record.outputFolder, record.customOutputFolder,
                                 nameFormat, record.removeFileAfterCompression.value_or(false));
}

void Watcher::handOver() {
    BackgroundRunner* runner = nullptr;
    NotchPanel* panel = nullptr;
    QList<JobPtr> batch;
    {
        QMutexLocker lock(&m_mutex);
        runner = m_runner;
        panel = m_notchPanel;
        if (!runner)
            return; // nothing to hand to yet; the jobs wait in the queue
        // Taking the whole queue at once, rather than the list the last addition carried,
        // keeps jobs added while the timer fired from being dropped by the emptying.
        batch = std::exchange(m_jobQueue, {});
    }
    if (const QList<JobPtr> unsettled = takeUnsettled(batch); !unsettled.isEmpty()) {
        {
            QMutexLocker lock(&m_mutex);
            m_jobQueue = unsettled + m_jobQueue;
        }
        m_debounce.start();
    }
    if (batch.isEmpty())
        return;
    if (runner->isRunning()) {
        runner->appendJobs(batch);
        emit handedOver(batch);
        return;
    }
    runner->replaceJobsAndRun(batch);
    const NotchStyle style = prefs::notchStyle.read();
    if (panel && style != NotchStyle::none)
        panel->show(QFileInfo(batch.first()->outputFileURL().toLocalFile()).absolutePath(), style,
                    std::nullopt);
    emit handedOver(batch);
}
