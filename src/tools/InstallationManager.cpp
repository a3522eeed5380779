/*
 * Gets the three external tools into place, either by downloading archives from a server or
 * through the distribution's packages, and stores the paths of what it found. A download run goes
 * from startDownloads through installTool for each tool to updateOverallProgress, which starts
 * unpackArchives once every tool is finished and the checksum list is in; validateInstallation
 * then records the paths. Each run has a number, and asynchronous callbacks carry the number they
 * began with, so reports from an abandoned run are ignored. The first failure ends a run, and
 * beginRun must come before anything that may fail. Checking and unpacking happen on a worker
 * thread, everything else on the manager's own.
 */
#include "tools/InstallationManager.h"

#include "platform/DesktopServices.h"
#include "settings/Preferences.h"
#include "tools/ArchiveExtractor.h"
#include "tools/FileDownloader.h"
#include "tools/PackageKitInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// One name serves three purposes: the file in the tools folder, the last part of the server path
// and the key looked up in the checksum list. A change here must be matched on the server.
QString archiveName(ExternalTool tool) {
    switch (tool) {
    case ExternalTool::ffmpeg:
        return u"ffmpeg.7z"_s;
    case ExternalTool::pngquant:
        return u"pngquant.tar.bz2"_s;
    case ExternalTool::gifski:
        break;
    }
    return u"gifski.zip"_s;
}

// Where each archive puts its executable, relative to the tools folder.
QString executableInArchive(ExternalTool tool) {
    // unpackAll extracts into the tools folder itself and then expects the executable at exactly
    // this place, so these paths must match the layout inside the archives.
    switch (tool) {
    case ExternalTool::ffmpeg:
        return u"ffmpeg"_s;
    case ExternalTool::pngquant:
        return u"pngquant/pngquant"_s;
    case ExternalTool::gifski:
        break;
    }
    return u"gifski/linux/gifski"_s;
}

// The result matters only to some callers: reinstall and installTool stop on a failure, while the
// others carry on.
bool moveToTrash(const QString& path) {
    return DesktopServices::workspace().moveToTrash(path);
}

} // namespace

// Holds plain copies of everything the worker needs for one archive, so that the worker does not
// touch the manager.
struct InstallationManager::UnpackJob {
    QString archivePath;
    QString extractPath;
    QString executable; // relative to the tools folder, for messages
};

InstallationManager::InstallationManager(QObject* parent)
    : QObject(parent), m_directoryPath(QDir(QDir::homePath()).filePath(u".Ovalith_dependencies"_s)),
      m_searchPlaces(ToolLocator::SearchPlaces::current()) {
    for (ExternalTool tool : allExternalTools)
        m_isMissingDependencies = m_isMissingDependencies || isMissing(tool);
}

InstallationManager::~InstallationManager() {
    // The unpacking works on copies of its inputs, but must not outlive the folder's owner.
    m_unpacking.waitForFinished();
}

// The static holds only a pointer, so the manager is built on the first call and is not destroyed
// with the other statics at exit.
InstallationManager& InstallationManager::shared() {
    static InstallationManager* instance = new InstallationManager; // outlives every window
    return *instance;
}

QString InstallationManager::archivePath(ExternalTool tool) const {
    return QDir(m_directoryPath).filePath(archiveName(tool));
}

QString InstallationManager::extractPath(ExternalTool tool) const {
    return QDir(m_directoryPath).filePath(executableInArchive(tool));
}

QString InstallationManager::serverPath(ExternalTool tool) {
    return u"/binaries/"_s + archiveName(tool);
}

QString InstallationManager::checksumListServerPath() {
    return u"/binaries/SHA256SUMS"_s;
}

// Applies to downloaders made from now on; those already created keep their settings.
void InstallationManager::setSslConfiguration(const QSslConfiguration& configuration) {
    m_sslConfiguration = configuration;
}

void InstallationManager::setSearchPlaces(const ToolLocator::SearchPlaces& places) {
    m_searchPlaces = places;
}

// Looks only at the stored path. A freshly unpacked tool therefore counts as missing until
// validateInstallation stores where it is.
bool InstallationManager::isMissing(ExternalTool tool) {
    return !ToolLocator::isStoredPathUsable(tool);
}

// Wider than !isMissing: a usable copy in the tools folder counts even when no stored path points
// to it. Downloads and unpacking are decided by this test, the final result by isMissing.
bool InstallationManager::isPresent(ExternalTool tool) const {
    return !isMissing(tool) || ToolLocator::isUsable(extractPath(tool));
}

// A future that was never started is not valid, so this is false before the first unpacking.
bool InstallationManager::isUnpacking() const {
    return m_unpacking.isValid() && !m_unpacking.isFinished();
}

double InstallationManager::progress(ExternalTool tool) const {
    return slot(tool).progress;
}

void InstallationManager::setProgress(ExternalTool tool, double fraction) {
    slot(tool).progress = fraction;
}

// ---- Entry points ----

void InstallationManager::install() {
    // The worker is reading archives and writing into the tools folder, which must not be moved
    // away under it.
    if (isUnpacking())
        return;
    ToolLocator(m_searchPlaces).adoptInstalledTools();
    if (!isMissing(ExternalTool::ffmpeg) && !isMissing(ExternalTool::pngquant) &&
        !isMissing(ExternalTool::gifski)) {
        setState({State::Kind::done, {}});
        setMissingDependencies(false);
        return;
    }
    if (QFileInfo::exists(m_directoryPath))
        moveToTrash(m_directoryPath); // a fresh start; a failure only means less is fresh
    // Gives the run a new number, so reports still due from an earlier run are dropped, and clears
    // the failure flag, without which fail() below would stay silent.
    beginRun();
    setState({State::Kind::installing, {}});
    setOverallProgress(0);
    if (!QDir().mkpath(m_directoryPath)) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "Could not create the tools folder %1")
                 .arg(m_directoryPath));
        return;
    }
    startDownloads();
}

void InstallationManager::reinstall() {
    if (isUnpacking())
        return;
    cancelDownloads();
    // With no tools folder there is nothing to move away; installing afresh is what was asked.
    if (QFileInfo::exists(m_directoryPath) && !moveToTrash(m_directoryPath)) {
        // fail() ignores all but the first failure of a run. If the previous run had failed, this
        // message would be lost without a new run.
        beginRun();
        fail(QCoreApplication::translate("InstallationManager",
                                         "Could not move the tools folder %1 to the Trash")
                 .arg(m_directoryPath));
        return;
    }
    install();
}

// Unlike install(), keeps the tools folder, so usable copies in it are not fetched again. When
// every tool is present, startDownloads marks all three finished, and the last one leads through
// unpackArchives, with no jobs, to validateInstallation, which stores the paths.
void InstallationManager::installMissing() {
    if (isUnpacking())
        return;
    ToolLocator(m_searchPlaces).adoptInstalledTools();
    QDir().mkpath(m_directoryPath); // a failure shows when the downloads cannot be saved
    beginRun();
    startDownloads();
}

void InstallationManager::removeTools() {
    if (QFileInfo::exists(m_directoryPath))
        moveToTrash(m_directoryPath);
}

// Stops transfers and the package installation, but not an unpacking on the worker thread.
// Downloads cancelled here still report a failure later, which callers shut out with a new run
// number or the failure flag.
void InstallationManager::cancelDownloads() {
    for (ToolSlot& tool : m_tools)
        if (tool.downloader)
            tool.downloader->cancel();
    if (m_checksumDownloader)
        m_checksumDownloader->cancel();
    if (m_packageKit)
        m_packageKit->cancel();
}

// An unpacking under way continues, but its outcome is dropped because the run number has changed.
void InstallationManager::resetState() {
    cancelDownloads();
    ++m_run; // whatever the cancelled downloads report now belongs to no run
    setState({});
    setOverallProgress(0);
}

// ---- The distribution's packages ----

void InstallationManager::setPackageKitBus(const QDBusConnection& bus) {
    m_packageKitBus = bus;
}

QDBusConnection InstallationManager::packageKitBus() const {
    return m_packageKitBus ? *m_packageKitBus : QDBusConnection::systemBus();
}

// Leaves out tools that have no package and tools the locator can already find, which need
// adopting, not installing.
QStringList InstallationManager::missingPackages() const {
    const ToolLocator locator(m_searchPlaces);
    QStringList packages;
    for (ExternalTool tool : allExternalTools) {
        const auto package = PackageKitInstaller::packageFor(tool);
        if (package && isMissing(tool) && !locator.findInstalled(tool))
            packages.append(*package);
    }
    return packages;
}

QString InstallationManager::aptGetCommand() const {
    const QStringList packages = missingPackages();
    return packages.isEmpty() ? QString() : PackageKitInstaller::aptGetCommand(packages);
}

bool InstallationManager::canInstallWithPackageKit() const {
    const bool busy = m_packageKit || isUnpacking() || m_state.kind == State::Kind::installing ||
                      m_state.kind == State::Kind::validating;
    // Offered only when no download server is set. The bus is asked last, and only if the cheaper
    // tests pass.
    return !busy && serverBase().isEmpty() && !missingPackages().isEmpty() &&
           PackageKitInstaller::isAvailable(packageKitBus());
}

void InstallationManager::installWithPackageKit() {
    if (m_packageKit || isUnpacking())
        return;
    cancelDownloads();
    ToolLocator(m_searchPlaces).adoptInstalledTools();
    beginRun();
    const QStringList packages = missingPackages();
    setState({State::Kind::installing, {}});
    setOverallProgress(0);
    // With nothing to install, the final check still runs, because gifski may be missing and has
    // no part in the package list.
    if (packages.isEmpty()) {
        adoptPackagedTools(packages);
        return;
    }
    const QString byHand =
        QCoreApplication::translate("InstallationManager", " Install them yourself: ") +
        PackageKitInstaller::aptGetCommand(packages);
    if (!PackageKitInstaller::isAvailable(packageKitBus())) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "PackageKit is not available on this system.") +
             byHand);
        return;
    }
    // A non-null m_packageKit also serves as the busy mark that keeps a second package
    // installation from starting.
    m_packageKit = new PackageKitInstaller(packageKitBus(), this);
    const int run = m_run;
    connect(m_packageKit, &PackageKitInstaller::progressChanged, this,
            [this, run](double fraction) {
                if (m_run == run && !m_runFailed)
                    setOverallProgress(std::clamp(fraction, 0.0, 1.0));
            });
    connect(m_packageKit, &PackageKitInstaller::finished, this,
            [this, run, packages, byHand](const PackageKitInstaller::Outcome& outcome) {
                // Cleared before the run number is compared: an outcome from an abandoned run must
                // still release the installer, or no later package installation could start.
                m_packageKit->deleteLater();
                m_packageKit = nullptr;
                if (m_run != run)
                    return;
                if (!outcome.succeeded)
                    fail(outcome.error + byHand);
                else
                    adoptPackagedTools(packages);
            });
    // Called after both connections are made, so an outcome reported at once is not missed.
    m_packageKit->install(packages);
}

// After the packages are in: the tools are taken from the PATH like any installed copy.
void InstallationManager::adoptPackagedTools(const QStringList& packages) {
    ToolLocator(m_searchPlaces).adoptInstalledTools();
    QStringList notFound;
    for (ExternalTool tool : allExternalTools)
        if (tool != ExternalTool::gifski && isMissing(tool))
            notFound.append(toolName(tool));
    // With ffmpeg and pngquant installed but only ffmpeg found, the message names both packages
    // and then pngquant as the one not on the PATH. gifski is left out here and gets its own hint
    // below.
    if (!notFound.isEmpty()) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "%1 installed, but %2 cannot be found on the PATH (%3).")
                 .arg(packages.join(u", "_s), notFound.join(u", "_s),
                      m_searchPlaces.pathFolders.join(u':')));
        return;
    }
    if (isMissing(ExternalTool::gifski)) {
        fail(gifEncoderHint());
        return;
    }
    setOverallProgress(1);
    setState({State::Kind::done, {}});
    setMissingDependencies(false);
}

// ---- Steps ----

void InstallationManager::beginRun() {
    ++m_run;
    m_runFailed = false;
    m_checksumsRequested = false;
    m_checksums.reset();
    for (ToolSlot& tool : m_tools) {
        tool.progress = 0;
        tool.finished = false;
    }
}

void InstallationManager::startDownloads() {
    // All absent tools are gathered first, so that the message about the missing server names
    // every one of them, not just the first.
    QList<ExternalTool> needed;
    for (ExternalTool tool : allExternalTools)
        if (!isPresent(tool))
            needed.append(tool);
    if (!needed.isEmpty() && serverBase().isEmpty()) {
        fail(noServerMessage(needed));
        return;
    }
    for (ExternalTool tool : allExternalTools) {
        // A download can fail before its call returns, for example on an invalid address, so the
        // flag is looked at before each tool.
        if (m_runFailed)
            return;
        installTool(tool);
    }
}

void InstallationManager::installTool(ExternalTool tool) {
    if (isPresent(tool)) {
        finishTool(tool);
        return;
    }
    // Tested here as well because unpackArchives calls this method directly, and the preference
    // may have been emptied since the run began.
    if (serverBase().isEmpty()) {
        fail(noServerMessage({tool}));
        return;
    }
    // An archive left by an interrupted installation is of unknown state; a fresh one is
    // fetched instead, and the download is never moved onto it.
    const QString archive = archivePath(tool);
    if (QFileInfo(archive).exists() && !moveToTrash(archive)) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "Could not move the old %1 to the Trash")
                 .arg(archive));
        return;
    }
    // Does its work once per run, on the first tool that needs a download; later calls return at
    // once.
    fetchChecksumList();
    if (m_runFailed)
        return;

    ToolSlot& toolSlot = slot(tool);
    // On a second fetch the slot still says finished from the first one. Left so, unpacking could
    // begin before the new archive is in.
    toolSlot.progress = 0;
    toolSlot.finished = false;
    if (toolSlot.downloader) {
        toolSlot.downloader->cancel();
        toolSlot.downloader->deleteLater();
    }
    // A downloader serves a single download, so each attempt needs a new one.
    toolSlot.downloader = makeDownloader(archive);
    // When unpackArchives asks for a lost archive the state is validating, and
    // updateOverallProgress does not start unpacking in that state. Going back to installing lets
    // it run again.
    if (m_state.kind != State::Kind::installing)
        setState({State::Kind::installing, {}});

    QPointer<InstallationManager> self(this);
    const int run = m_run;
    toolSlot.downloader->download(
        serverBase() + serverPath(tool),
        [self, run, tool](double fraction) {
            if (!self || self->m_run != run || self->m_runFailed)
                return;
            // Reaching 1.0 here does not start the unpacking: the archive is moved into place
            // only before the completion report, which marks the tool finished.
            self->setProgress(tool, std::clamp(fraction, 0.0, 1.0));
            self->updateOverallProgress();
        },
        [self, run, tool](const FileDownloader::Result& result) {
            if (!self || self->m_run != run)
                return;
            if (!result.succeeded()) {
                // Cancels the other downloads too; their cancellation reports reach this line
                // later and are ignored, since the run has already failed.
                self->fail(result.failure->description);
                return;
            }
            self->finishTool(tool);
        });
}

void InstallationManager::fetchChecksumList() {
    if (m_checksumsRequested)
        return;
    m_checksumsRequested = true;
    // A new, empty folder for each list: the downloader refuses a destination that already exists.
    // Replacing the pointer removes the previous folder.
    m_checksumFolder = std::make_unique<QTemporaryDir>();
    if (!m_checksumFolder->isValid()) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "Could not make a temporary folder: %1")
                 .arg(m_checksumFolder->errorString()));
        return;
    }
    if (m_checksumDownloader) {
        m_checksumDownloader->cancel();
        m_checksumDownloader->deleteLater();
    }
    const QString destination = m_checksumFolder->filePath(u"SHA256SUMS"_s);
    m_checksumDownloader = makeDownloader(destination);
    QPointer<InstallationManager> self(this);
    const int run = m_run;
    const QString url = serverBase() + checksumListServerPath();
    // No progress callback is passed, so the list does not count towards the overall fraction.
    m_checksumDownloader->download(url, {}, [self, run, url](const FileDownloader::Result& result) {
        if (!self || self->m_run != run)
            return;
        if (!result.succeeded()) {
            self->fail(result.failure->description);
            return;
        }
        auto list = ChecksumList::load(result.filePath);
        if (!list || list->isEmpty()) {
            self->fail(QCoreApplication::translate("InstallationManager",
                                                   "The checksum list %1 holds no checksums")
                           .arg(url));
            return;
        }
        self->m_checksums = std::move(list);
        // The list may arrive after the last archive, in which case this call is the one that
        // starts the unpacking.
        self->updateOverallProgress();
    });
}

FileDownloader* InstallationManager::makeDownloader(const QString& destination) {
    auto* downloader = new FileDownloader(destination, this);
    if (m_sslConfiguration)
        downloader->setSslConfiguration(*m_sslConfiguration);
    return downloader;
}

// The separate flag is needed because progress can reach 1 before the archive has been moved to
// its final name.
void InstallationManager::finishTool(ExternalTool tool) {
    slot(tool).progress = 1;
    slot(tool).finished = true;
    updateOverallProgress();
}

void InstallationManager::updateOverallProgress() {
    double sum = 0;
    bool allFinished = true;
    for (const ToolSlot& tool : m_tools) {
        sum += tool.progress;
        allFinished = allFinished && tool.finished;
    }
    // Tools at 1, 0.5 and 0 give 0.5; a tool that was already present counts as 1 from the start.
    setOverallProgress(sum / 3); // the tools weigh the same, whatever their sizes
    // When every tool was present no list was requested, and there is nothing to wait for.
    const bool checksumsReady = !m_checksumsRequested || m_checksums.has_value();
    if (allFinished && checksumsReady && !m_runFailed && m_state.kind != State::Kind::validating &&
        !isUnpacking())
        unpackArchives();
}

void InstallationManager::unpackArchives() {
    setState({State::Kind::validating, {}});
    QList<UnpackJob> jobs;
    for (ExternalTool tool : allExternalTools) {
        if (isPresent(tool))
            continue;
        if (!QFileInfo(archivePath(tool)).isFile()) {
            // Gone since it was downloaded: fetch it again; this step runs again when it is in.
            installTool(tool);
            return;
        }
        jobs.append({archivePath(tool), extractPath(tool), executableInArchive(tool)});
    }
    // All tools are already usable, so neither a checksum list nor the worker is needed.
    if (jobs.isEmpty()) {
        validateInstallation();
        return;
    }
    if (!m_checksums) {
        fail(QCoreApplication::translate(
            "InstallationManager",
            "The archives cannot be checked: the server's checksum list was not loaded"));
        return;
    }
    const int run = m_run;
    // The arguments are copied into the task, so a new run may reset m_checksums without affecting
    // the worker.
    m_unpacking =
        QtConcurrent::run(&InstallationManager::unpackAll, jobs, *m_checksums, m_directoryPath);
    // Passing this as context runs the continuation on the manager's thread, where state may be
    // changed and signals emitted.
    m_unpacking.then(this, [this, run](const std::optional<QString>& problem) {
        if (m_run != run)
            return;
        if (problem)
            fail(*problem);
        else
            validateInstallation();
    });
}

// Runs on the worker thread and stops at the first problem, which it returns as the text to show;
// nullopt means every job succeeded. Executables unpacked by earlier jobs stay, so a later
// installMissing() can find them present.
std::optional<QString> InstallationManager::unpackAll(const QList<UnpackJob>& jobs,
                                                      const ChecksumList& checksums,
                                                      const QString& folder) {
    for (const UnpackJob& job : jobs) {
        const QString name = QFileInfo(job.archivePath).fileName();
        const auto expected = checksums.expectedFor(name);
        if (!expected)
            return QCoreApplication::translate("InstallationManager",
                                               "The server's checksum list has no entry for %1")
                .arg(name);
        const auto actual = ChecksumList::sha256Of(job.archivePath);
        if (!actual)
            return QCoreApplication::translate("InstallationManager", "Could not read %1")
                .arg(job.archivePath);
        // Compared before the extractor is given the archive, so a damaged or altered file is not
        // unpacked. Both sides are lower-case hex, so a plain comparison is enough.
        if (*actual != *expected)
            return QCoreApplication::translate(
                       "InstallationManager",
                       "%1 does not match its checksum in the server's list; it was not unpacked")
                .arg(name);
        if (auto problem = ArchiveExtractor::extract(job.archivePath, folder))
            return problem;
        // An extraction without an error is not enough: an archive with another layout would leave
        // no executable at the expected place.
        if (!ToolLocator::isUsable(job.extractPath))
            return QCoreApplication::translate("InstallationManager",
                                               "Unpacking %1 did not produce the executable %2")
                .arg(name, job.executable);
    }
    return std::nullopt;
}

// Works in two passes: the first finds a path for every tool, and only if none is missing does the
// second store paths and discard archives. A failed check therefore changes no stored path.
void InstallationManager::validateInstallation() {
    QStringList missing;
    std::array<QString, 3> paths;
    for (ExternalTool tool : allExternalTools) {
        // The enum value is the index: ffmpeg 0, pngquant 1, gifski 2.
        QString& path = paths[std::size_t(tool)];
        // A stored path that still works wins over a copy in the tools folder.
        if (!isMissing(tool))
            path = ToolLocator::storedPath(tool);
        else if (ToolLocator::isUsable(extractPath(tool)))
            path = extractPath(tool);
        else
            missing.append(toolName(tool));
    }
    if (!missing.isEmpty()) {
        fail(QCoreApplication::translate("InstallationManager",
                                         "These tools are still missing after the installation: %1")
                 .arg(missing.join(u", "_s)));
        return;
    }
    for (ExternalTool tool : allExternalTools) {
        if (ToolLocator::storedPath(tool) != paths[std::size_t(tool)])
            ToolLocator::storePath(tool, paths[std::size_t(tool)]);
        if (QFileInfo::exists(archivePath(tool)))
            moveToTrash(archivePath(tool)); // used up; a failure leaves it for the next clean-up
    }
    setState({State::Kind::done, {}});
    setMissingDependencies(false);
}

// ---- Published state ----

QString InstallationManager::serverBase() const {
    QString base = prefs::installer::toolServerURL.read().trimmed();
    // Server paths begin with "/", so trailing slashes are removed to avoid doubling them. A value
    // of only slashes becomes empty, which callers take as no server set.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString InstallationManager::noServerMessage(const QList<ExternalTool>& missing) const {
    QStringList names;
    QStringList packages;
    bool gifEncoderMissing = false;
    // For pngquant and gifski the message lists both as missing, but the apt-get command names
    // pngquant alone and gifski gets the hint about reinstalling.
    for (ExternalTool tool : missing) {
        names.append(toolName(tool));
        if (tool == ExternalTool::gifski)
            gifEncoderMissing = true;
        else
            packages.append(toolName(tool));
    }
    QString message = QCoreApplication::translate("InstallationManager",
                                                  "Missing: %1, and no download server is set.")
                          .arg(names.join(u", "_s));
    if (!packages.isEmpty())
        message += QCoreApplication::translate(
                       "InstallationManager",
                       " Install with your package manager: sudo apt-get install %1.")
                       .arg(packages.join(u' '));
    if (gifEncoderMissing)
        message += u' ' + gifEncoderHint();
    // Named as a command: no window offers the preference behind it.
    message += QCoreApplication::translate(
        "InstallationManager", " Or name a download server: ovalith tools install --server URL.");
    return message;
}

QString InstallationManager::gifEncoderHint() const {
    return QCoreApplication::translate(
               "InstallationManager",
               "The GIF encoder ovalith-gifski comes with Ovalith and belongs beside it in %1; "
               "reinstall Ovalith to restore it.")
        .arg(m_searchPlaces.programFolder);
}

void InstallationManager::fail(const QString& description) {
    if (m_runFailed)
        return;
    // Set before cancelling, so that failures the cancellations bring about return at the top and
    // do not replace the first message.
    m_runFailed = true;
    cancelDownloads();
    setState(State::error(description));
}

void InstallationManager::setState(const State& state) {
    if (m_state == state)
        return;
    // Assigned before the signal, so receivers that ask for the state already see the new one.
    m_state = state;
    emit stateChanged();
}

void InstallationManager::setOverallProgress(double progress) {
    if (m_overallProgress == progress)
        return;
    m_overallProgress = progress;
    emit overallProgressChanged(progress);
}

void InstallationManager::setMissingDependencies(bool missing) {
    if (m_isMissingDependencies == missing)
        return;
    m_isMissingDependencies = missing;
    emit isMissingDependenciesChanged(missing);
}
