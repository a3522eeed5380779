#include "automation/Watcher.h"

#include "automation/BackgroundRunner.h"
#include "automation/NotchPanel.h"
#include "engine/JobFactory.h"
#include "model/FileType.h"
#include "platform/FileAttributes.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QUrl>

#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// How many result paths of handed-over jobs are remembered for recognising their results.
constexpr size_t recentOutputLimit = 6000;
// Stored-list changes come in bursts (a write touches the folder and the file).
constexpr int storeSyncMilliseconds = 100;

bool isMedia(FileType::Kind kind) {
    return kind != FileType::Kind::notSupported;
}

bool isEmptyList(const QString& storedText) {
    const QJsonDocument document = QJsonDocument::fromJson(storedText.toUtf8());
    return storedText.trimmed().isEmpty() || (document.isArray() && document.array().isEmpty());
}

} // namespace

Watcher::Watcher(QObject* parent) : QObject(parent) {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMilliseconds);
    connect(&m_debounce, &QTimer::timeout, this, &Watcher::handOver);
    m_storeSync.setSingleShot(true);
    m_storeSync.setInterval(storeSyncMilliseconds);
    connect(&m_storeSync, &QTimer::timeout, this, &Watcher::syncWithStoredList);
}

Watcher::~Watcher() {
    stopWatching();
}

Watcher& Watcher::shared() {
    static Watcher* instance = new Watcher; // lives until the process ends
    return *instance;
}

void Watcher::setRunner(BackgroundRunner* runner) {
    BackgroundRunner* previous = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        previous = std::exchange(m_runner, runner);
    }
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (runner) {
        connect(runner, &BackgroundRunner::jobFinished, this, &Watcher::jobEnded);
        connect(runner, &BackgroundRunner::runFinished, this, &Watcher::forgetFinishedJobs);
    }
}

void Watcher::jobEnded(const JobPtr& job) {
    std::optional<WatchSetting> record;
    {
        QMutexLocker lock(&m_mutex);
        if (auto it = m_recordOfJob.find(job->id()); it != m_recordOfJob.end()) {
            record = *it;
            m_recordOfJob.erase(it);
        }
    }
    // A download resumed or a recorder that appended while the job read the file: the job made
    // nothing of it, and the file goes round again, made afresh once it has settled.
    if (!record || !job->inputChangedWhileRunning())
        return;
    const QString path = job->userInputURL().toLocalFile();
    if (!QFileInfo(path).isFile())
        return;
    if (JobPtr fresh = jobForNewFile(path, *record)) {
        {
            QMutexLocker lock(&m_mutex);
            m_recordOfJob.insert(fresh->id(), *record);
        }
        addJobs({fresh});
    }
}

void Watcher::forgetFinishedJobs() {
    // Jobs a run dropped unfinished (a stop) are never reported; only the waiting ones stay.
    QMutexLocker lock(&m_mutex);
    QSet<QUuid> waiting;
    for (const JobPtr& job : std::as_const(m_jobQueue))
        waiting.insert(job->id());
    m_recordOfJob.removeIf([&](const auto& entry) { return !waiting.contains(entry.key()); });
}

void Watcher::setNotchPanel(NotchPanel* panel) {
    QMutexLocker lock(&m_mutex);
    m_notchPanel = panel;
}

void Watcher::setForegroundJobs(std::function<QList<JobPtr>()> jobs) {
    QMutexLocker lock(&m_mutex);
    m_foregroundJobs = std::move(jobs);
}

void Watcher::setSettling(int quietMilliseconds, FolderMonitor::Clock clock) {
    m_quietMs = quietMilliseconds;
    m_clock = std::move(clock);
}

void Watcher::stopWatching() {
    m_storeWatcher.reset();
    m_storeSync.stop();
    for (auto& watched : m_folderWatchers)
        watched.monitor->cancel();
    m_folderWatchers.clear();
    // A pending delivery ends without a hand-over; its jobs stay queued for the next batch.
    m_debounce.stop();
    m_subscribed = false;
}

void Watcher::startWatching(const QList<WatchSetting>& records) {
    const bool following = bool(m_storeWatcher);
    stopWatching();
    {
        QMutexLocker lock(&m_mutex);
        m_claimed.clear();
    }
    for (const WatchSetting& record : records)
        startMonitor(record);
    m_subscribed = true;
    // Jobs whose batch was still gathering (an ovalith:// command just before the folders were
    // taken over, say) go on to the runner rather than wait for the next new file.
    if (!pendingJobs().isEmpty())
        m_debounce.start();
    if (following)
        followStoredList();
}

void Watcher::startMonitor(const WatchSetting& record) {
    auto monitor = std::make_unique<FolderMonitor>(record.folder);
    monitor->setQuietPeriod(m_quietMs);
    if (m_clock)
        monitor->setClock(m_clock);
    monitor->setProblemHandler([this](const QString& line) { reportProblem(line); });
    monitor->fetchFileList();
    // Media files already there are never compressed, under this name or a later one.
    QSet<FileIdentity> present;
    const QString prefix = record.folder.endsWith(u'/') ? record.folder : record.folder + u'/';
    for (const QByteArray& name : monitor->lastFileList()) {
        const QString path = prefix + QFile::decodeName(name);
        if (!isMedia(FileType::classify(path).kind()))
            continue;
        if (const auto facts = FileFacts::of(path))
            present.insert(facts->identity);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_claimed[record.id] += present;
    }
    monitor->startMonitoring([this, record](const QString& path) { handleNewFile(path, record); });
    m_folderWatchers.push_back({record.id, record.folder, std::move(monitor)});
}

void Watcher::followStoredList() {
    const QString storeFile = PreferenceStore::filePath();
    const QString storeFolder = QFileInfo(storeFile).absolutePath();
    QDir().mkpath(storeFolder);
    m_storeWatcher = std::make_unique<QFileSystemWatcher>();
    // The folder tells of files renamed into place; the file of writes made in place.
    m_storeWatcher->addPath(storeFolder);
    if (QFileInfo::exists(storeFile))
        m_storeWatcher->addPath(storeFile);
    const auto changed = [this] {
        m_storeSync.start();
    };
    connect(m_storeWatcher.get(), &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_storeWatcher.get(), &QFileSystemWatcher::fileChanged, this, changed);
    // Anything added between the caller's read and now.
    m_storeSync.start();
}

void Watcher::syncWithStoredList() {
    if (!m_storeWatcher)
        return;
    const QString storeFile = PreferenceStore::filePath();
    m_storeWatcher->removePath(storeFile); // a file replaced by a rename is a new file
    if (QFileInfo::exists(storeFile))
        m_storeWatcher->addPath(storeFile);

    const QList<WatchSetting> stored = WatchSettings::read();
    // A list that does not decode reads as empty: keep watching what is watched rather than
    // ending every monitor over a broken or half-written list.
    if (stored.isEmpty() && !isEmptyList(prefs::watchSettings.read()))
        return;
    QHash<QString, QString> folderOfId;
    for (const WatchSetting& record : stored)
        folderOfId.insert(record.id, record.folder);

    for (auto it = m_folderWatchers.begin(); it != m_folderWatchers.end();) {
        const auto storedFolder = folderOfId.constFind(it->recordId);
        if (storedFolder != folderOfId.cend() && *storedFolder == it->folder) {
            ++it;
            continue;
        }
        it->monitor->cancel();
        {
            QMutexLocker lock(&m_mutex);
            m_claimed.remove(it->recordId);
        }
        const QString folder = it->folder;
        it = m_folderWatchers.erase(it);
        emit folderRemoved(folder);
    }
    for (const WatchSetting& record : stored) {
        const bool running = std::any_of(
            m_folderWatchers.cbegin(), m_folderWatchers.cend(),
            [&](const WatchedFolder& watched) { return watched.recordId == record.id; });
        if (running)
            continue;
        startMonitor(record);
        emit folderAdded(record.folder);
    }
    m_subscribed = true;
}

void Watcher::recheckMonitors() {
    for (auto& watched : m_folderWatchers)
        watched.monitor->recheck();
}

void Watcher::reportProblem(const QString& line) {
    if (isSignalConnected(QMetaMethod::fromSignal(&Watcher::folderProblem))) {
        emit folderProblem(line);
        return;
    }
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

bool Watcher::claimOnce(const QString& recordId, const FileIdentity& identity) {
    QMutexLocker lock(&m_mutex);
    QSet<FileIdentity>& claimed = m_claimed[recordId];
    if (claimed.contains(identity))
        return false;
    claimed.insert(identity);
    return true;
}

int Watcher::monitorCount() const {
    return int(m_folderWatchers.size());
}

std::pair<quint64, quint64> Watcher::monitorChangesAndCpuNanoseconds() const {
    std::pair<quint64, quint64> sum;
    for (const auto& watched : m_folderWatchers) {
        const FolderMonitor::Stats stats = watched.monitor->stats();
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
    // Marked by whichever Ovalith process wrote it (the command line, another watcher).
    if (FileAttributes::isMarkedAsResult(path))
        return true;
    std::function<QList<JobPtr>()> foregroundJobs;
    BackgroundRunner* runner = nullptr;
    QList<JobPtr> listed;
    {
        QMutexLocker lock(&m_mutex);
        foregroundJobs = m_foregroundJobs;
        runner = m_runner;
        if (m_recentOutputs.contains(path))
            return true;
    }
    if (foregroundJobs)
        listed += foregroundJobs();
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
    // Only complete regular files: an empty one is a placeholder whose content comes later.
    const auto facts = FileFacts::of(path);
    if (!facts || !facts->isRegularFile || facts->size == 0)
        return;
    // A file is compressed once in its folder, under whichever name it arrives at last.
    if (isMedia(FileType::classify(path).kind()) && !claimOnce(current->id, facts->identity))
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
    // The records of the jobs handed over stay until the runner has finished them: a file that
    // changed while its job read it is taken again (see jobEnded).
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

    return JobFactory::make(url, record.options(prefs::outputFileNameFormat.read()));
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
    {
        QMutexLocker lock(&m_mutex);
        for (const JobPtr& job : std::as_const(batch)) {
            for (const QUrl& url :
                 {job->outputFileURL(), job->originalOutputURL(), job->targetOutputURL()}) {
                const QString path = url.toLocalFile();
                if (m_recentOutputs.contains(path))
                    continue;
                m_recentOutputs.insert(path);
                m_recentOutputOrder.push_back(path);
            }
        }
        while (m_recentOutputOrder.size() > recentOutputLimit) {
            m_recentOutputs.remove(m_recentOutputOrder.front());
            m_recentOutputOrder.pop_front();
        }
    }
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
