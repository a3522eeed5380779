/*
 * Turns the shared installer's state into the values the installation view binds to, and passes
 * the view's actions on to it. refresh() recomputes everything, both on the installer's signals
 * and after each action here. refreshProgress() updates only the progress and the face, leaving
 * the apt-get offer as it was. Both end in changed(), which all the properties share.
 */
#include "app/installer/InstallerViewModel.h"

#include "settings/Preferences.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;
using Kind = InstallationManager::State::Kind;

InstallerViewModel::InstallerViewModel(InstallationManager& installer, QObject* parent)
    : QObject(parent), m_installer(installer) {
    connect(&m_installer, &InstallationManager::stateChanged, this, &InstallerViewModel::refresh);
    connect(&m_installer, &InstallationManager::overallProgressChanged, this,
            &InstallerViewModel::refreshProgress);
    connect(&m_installer, &InstallationManager::isMissingDependenciesChanged, this,
            &InstallerViewModel::refresh);
    refresh();
}

void InstallerViewModel::shown(bool inOnboarding) {
    shown(inOnboarding ? Place::onboarding : Place::mainWindow);
}

void InstallerViewModel::tryAgain(bool inOnboarding) {
    tryAgain(inOnboarding ? Place::onboarding : Place::mainWindow);
}

void InstallerViewModel::shown(Place place) {
    const Kind kind = m_installer.state().kind;
    if (place == Place::onboarding) {
        if (kind == Kind::idle)
            m_installer.install();
    } else if (kind == Kind::idle || kind == Kind::done) {
        m_installer.installMissing();
    }
    // Also runs when nothing was started, so a view that appears gets current values without
    // waiting for an installer signal.
    refresh();
}

void InstallerViewModel::tryAgain(Place place) {
    if (place == Place::onboarding)
        m_installer.reinstall();
    else
        m_installer.installMissing();
    refresh();
}

void InstallerViewModel::installWithPackageManager() {
    m_installer.installWithPackageKit();
    refresh();
}

void InstallerViewModel::copyAptGetCommand() const {
    // An empty command leaves the clipboard's present contents alone.
    if (!m_aptGetCommand.isEmpty())
        QGuiApplication::clipboard()->setText(m_aptGetCommand);
}

QString InstallerViewModel::faceName() const {
    switch (m_face.kind) {
    case InstallerFace::Kind::progress:
        return u"progress"_s;
    case InstallerFace::Kind::done:
        return u"done"_s;
    case InstallerFace::Kind::error:
        return u"error"_s;
    }
    return {};
}

void InstallerViewModel::refresh() {
    const InstallationManager::State state = m_installer.state();
    m_face = InstallerFace::forState(state, m_installer.overallProgress());
    m_progress = m_installer.overallProgress();
    // Without a download server only the distribution can provide ffmpeg and pngquant; while
    // a download or PackageKit runs there is nothing to offer.
    const bool noServer = prefs::installer::toolServerURL.read().trimmed().isEmpty();
    const bool busy = state.kind == Kind::installing || state.kind == Kind::validating;
    // A server setting of only spaces counts as none. With no server and an idle installer the
    // route is open unless the face is done; once validation starts, busy closes it and the
    // command becomes empty.
    const bool route = noServer && !busy && m_face.kind != InstallerFace::Kind::done;
    m_aptGetCommand = route ? m_installer.aptGetCommand() : QString();
    // PackageKit is asked only when there is a command, so the button is never offered without the
    // command beside it.
    m_offersPackageManager = !m_aptGetCommand.isEmpty() && m_installer.canInstallWithPackageKit();
    emit changed();
}

void InstallerViewModel::refreshProgress() {
    m_progress = m_installer.overallProgress();
    // The face is rebuilt too, because forState() takes the progress as an input.
    m_face = InstallerFace::forState(m_installer.state(), m_progress);
    emit changed();
}
