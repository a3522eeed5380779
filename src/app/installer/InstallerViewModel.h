#pragma once

#include "tools/InstallationManager.h"
#include "tools/InstallerFace.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the tool installation views show and do, over the shared installer: one of three faces
// (progress, done, error) chosen by the installer's state, and, when no download server can
// fill the tools folder, the distribution's route: PackageKit where it answers, and always the
// apt-get command to run by hand.
//
// The same view serves two places that start and retry differently: the onboarding's
// installation step installs from scratch and retries with a fresh tools folder; the main
// window installs only what is missing, both times.
class InstallerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString face READ faceName NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(bool showsTryAgain READ showsTryAgain NOTIFY changed)
    Q_PROPERTY(bool offersPackageManager READ offersPackageManager NOTIFY changed)
    Q_PROPERTY(QString aptGetCommand READ aptGetCommand NOTIFY changed)

public:
    enum class Place { onboarding, mainWindow };

    explicit InstallerViewModel(InstallationManager& installer, QObject* parent = nullptr);

    // The view appeared: the onboarding installs when nothing has started yet; the main window
    // installs the missing tools unless an installation is under way or has failed.
    Q_INVOKABLE void shown(bool inOnboarding);
    // "Try Again" on the error face.
    Q_INVOKABLE void tryAgain(bool inOnboarding);
    // "Install with Package Manager".
    Q_INVOKABLE void installWithPackageManager();
    // "Copy" beside the apt-get command.
    Q_INVOKABLE void copyAptGetCommand() const;

    void shown(Place place);
    void tryAgain(Place place);

    InstallerFace::Kind face() const { return m_face.kind; }
    QString faceName() const;
    QString title() const { return m_face.title; }
    QString detail() const { return m_face.detail; }
    double progress() const { return m_progress; }
    QString progressText() const { return m_face.progressText; }
    bool showsTryAgain() const { return m_face.showsTryAgain; }
    bool offersPackageManager() const { return m_offersPackageManager; }
    // Empty unless the distribution's route is shown.
    QString aptGetCommand() const { return m_aptGetCommand; }

signals:
    void changed();

private:
    void refresh();
    void refreshProgress();

    InstallationManager& m_installer;
    InstallerFace m_face;
    double m_progress = 0;
    bool m_offersPackageManager = false;
    QString m_aptGetCommand;
};
