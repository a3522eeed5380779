#pragma once

#include "tools/ChecksumList.h"
#include "tools/ExternalTool.h"
#include "tools/ToolLocator.h"

#include <QDBusConnection>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class FileDownloader;
class PackageKitInstaller;
class QTemporaryDir;

// Puts ffmpeg, pngquant and the GIF encoder on disk and stores their locations in
// "ffmpegPath", "pngquantPath" and "gifskiPath", where the runners read them.
//
// Tools already installed are adopted first (ToolLocator); only the ones still missing are
// downloaded from the server named by "toolServerURL" into ~/.Ovalith_dependencies, checked
// against the server's SHA256SUMS, unpacked in process off the main thread and validated.
// Every failure ends in the `error` state with a message that says what failed.
//
// Without a download server, ffmpeg and pngquant come from the distribution: the installation
// views offer installWithPackageKit() where PackageKit is there, and show aptGetCommand()
// to copy where it is not (or refuses).
//
// Lives on the main thread: its published state (state, overall progress, missing flag)
// changes only there, and observers follow it through the signals.
class InstallationManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY overallProgressChanged)
    Q_PROPERTY(
        bool isMissingDependencies READ isMissingDependencies NOTIFY isMissingDependenciesChanged)
    Q_PROPERTY(bool canInstallWithPackageKit READ canInstallWithPackageKit NOTIFY stateChanged)
    Q_PROPERTY(QString aptGetCommand READ aptGetCommand NOTIFY stateChanged)

public:
    struct State {
        enum class Kind { error, idle, installing, validating, done };
        Kind kind = Kind::idle;
        QString errorDescription; // with `error` only

        static State error(const QString& description) { return {Kind::error, description}; }
        bool operator==(const State&) const = default;
    };

    explicit InstallationManager(QObject* parent = nullptr);
    ~InstallationManager() override;

    // The one installer the application shares; made on first use.
    static InstallationManager& shared();

    // Installs every tool not yet present: from scratch, in a fresh tools folder.
    void install();
    // Moves the tools folder to the Trash and installs again.
    void reinstall();
    // Installs only the missing tools, keeping what the tools folder already holds.
    void installMissing();
    // Moves the tools folder to the Trash; a failure is ignored.
    void removeTools();
    // Stops the running downloads (or PackageKit installation); the installation then ends in
    // `error`.
    void cancelDownloads();
    // Back to `idle` with nothing under way ("Clear cache and reset onboarding").
    void resetState();

    // The distribution's route, for the tools a package provides (ffmpeg, pngquant): PackageKit
    // installs the missing ones' packages once the system has asked the user for authorisation,
    // and the tools are adopted from the PATH afterwards. Progress shows in overallProgress; a
    // refusal ends in `error` with the apt-get command to run instead.
    void installWithPackageKit();
    // PackageKit is there, no download server is set, and a tool it could provide is missing.
    bool canInstallWithPackageKit() const;
    // The distribution packages of the missing tools, and the command that installs them by
    // hand ("sudo apt-get install ffmpeg pngquant"); empty when none is missing.
    QStringList missingPackages() const;
    QString aptGetCommand() const;
    // The bus PackageKit is reached on: the system bus unless set (tests use a private one).
    void setPackageKitBus(const QDBusConnection& bus);

    // The steps, in the order an installation runs them.
    void installTool(ExternalTool tool);
    void updateOverallProgress();
    void unpackArchives();
    void validateInstallation();

    State state() const { return m_state; }
    double overallProgress() const { return m_overallProgress; }
    bool isMissingDependencies() const { return m_isMissingDependencies; }

    // One tool's download progress, 0 to 1; the download reports land in setProgress.
    double progress(ExternalTool tool) const;
    void setProgress(ExternalTool tool, double fraction);

    // A tool is missing when its stored location is unset or holds no executable.
    static bool isMissing(ExternalTool tool);

    QString directoryPath() const { return m_directoryPath; }
    QString archivePath(ExternalTool tool) const;
    QString extractPath(ExternalTool tool) const;
    static QString serverPath(ExternalTool tool);
    static QString checksumListServerPath();

    // TLS settings for the downloads (for example a private server's certificate).
    void setSslConfiguration(const QSslConfiguration& configuration);
    // Where installed tools are looked for before anything is downloaded.
    void setSearchPlaces(const ToolLocator::SearchPlaces& places);
    const ToolLocator::SearchPlaces& searchPlaces() const { return m_searchPlaces; }

signals:
    void stateChanged();
    void overallProgressChanged(double progress);
    void isMissingDependenciesChanged(bool missing);

private:
    struct ToolSlot {
        double progress = 0;
        bool finished = false; // present, or its archive moved into place
        QPointer<FileDownloader> downloader;
    };
    struct UnpackJob;

    ToolSlot& slot(ExternalTool tool) { return m_tools[std::size_t(tool)]; }
    const ToolSlot& slot(ExternalTool tool) const { return m_tools[std::size_t(tool)]; }
    bool isPresent(ExternalTool tool) const;
    bool isUnpacking() const;
    void beginRun();
    void startDownloads();
    void fetchChecksumList();
    FileDownloader* makeDownloader(const QString& destination);
    QString serverBase() const;
    QString noServerMessage(const QList<ExternalTool>& missing) const;
    QString gifEncoderHint() const;
    QDBusConnection packageKitBus() const;
    void adoptPackagedTools(const QStringList& packages);
    void fail(const QString& description);
    void finishTool(ExternalTool tool);
    void setState(const State& state);
    void setOverallProgress(double progress);
    void setMissingDependencies(bool missing);
    static std::optional<QString> unpackAll(const QList<UnpackJob>& jobs,
                                            const ChecksumList& checksums, const QString& folder);

    State m_state;
    double m_overallProgress = 0;
    bool m_isMissingDependencies = false;
    QString m_directoryPath;
    std::array<ToolSlot, 3> m_tools;

    ToolLocator::SearchPlaces m_searchPlaces;
    std::optional<QSslConfiguration> m_sslConfiguration;

    // One installation run: reports of an earlier run are ignored, and only the first failure
    // of a run is shown (the cancellations it causes are not the cause).
    int m_run = 0;
    bool m_runFailed = false;
    bool m_checksumsRequested = false;
    std::optional<ChecksumList> m_checksums;
    QPointer<FileDownloader> m_checksumDownloader;
    std::unique_ptr<QTemporaryDir> m_checksumFolder;
    QFuture<std::optional<QString>> m_unpacking;

    std::optional<QDBusConnection> m_packageKitBus;
    QPointer<PackageKitInstaller> m_packageKit; // the running PackageKit installation
};
