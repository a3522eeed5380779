/*
 * Backs the update screen: two stored preferences, a check that runs through m_check, and a reset
 * of the installed tools. The preferences are read from the store on each call, while the result
 * of a check lives in m_checkMessage and m_downloadUrl and is announced by checkChanged().
 */
#include "app/settings/SoftwareUpdateSettings.h"

#include "app/settings/VersionText.h"
#include "platform/DesktopServices.h"
#include "settings/Preferences.h"
#include "tools/InstallationManager.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

SoftwareUpdateSettings::SoftwareUpdateSettings(ResetTools resetTools, QObject* parent)
    : SettingsPage(parent), m_resetTools(std::move(resetTools)) {
    // An empty function selects the shared installer, so m_resetTools can be called later without
    // a test.
    if (!m_resetTools)
        m_resetTools = [] {
            InstallationManager& installer = InstallationManager::shared();
            installer.removeTools();
            installer.resetState();
        };
    // Both values are set before the one signal, so the message and the link on screen belong to
    // the same result.
    connect(&m_check, &UpdateCheck::finished, this, [this](const UpdateCheck::Outcome& outcome) {
        m_checkMessage = outcome.message;
        m_downloadUrl = outcome.downloadUrl;
        emit checkChanged();
    });
}

bool SoftwareUpdateSettings::automaticallyChecks() const {
    return prefs::automaticallyChecksForUpdates.read();
}

void SoftwareUpdateSettings::setAutomaticallyChecks(bool on) {
    store(prefs::automaticallyChecksForUpdates, on);
}

QString SoftwareUpdateSettings::versionText() const {
    return VersionText::current();
}

QString SoftwareUpdateSettings::feedAddress() const {
    return prefs::updateFeedURL.read();
}

void SoftwareUpdateSettings::setFeedAddress(const QString& address) {
    // Surrounding spaces are dropped, and an unchanged address causes no write and no signals.
    if (address.trimmed() != feedAddress())
        store(prefs::updateFeedURL, address.trimmed());
}

void SoftwareUpdateSettings::checkForUpdates() {
    // Has to be set before start(), which may finish at once, for example on an empty address. The
    // finished handler has then already stored its message, and setting this one later would
    // overwrite it.
    m_checkMessage = QCoreApplication::translate("SoftwareUpdateSettings", "Checking for updates…");
    m_downloadUrl.clear();
    m_check.start(feedAddress(), QCoreApplication::applicationVersion(),
                  VersionText::buildNumber());
    emit checkChanged();
}

void SoftwareUpdateSettings::openDownload() {
    // The link is empty before a check, during one, and after a result without a usable address;
    // nothing is opened then.
    if (m_downloadUrl.isValid())
        DesktopServices::workspace().openUrl(m_downloadUrl);
}

void SoftwareUpdateSettings::clearCacheAndResetOnboarding() {
    m_resetTools(); // its failures are ignored
    store(prefs::shouldShowOnboardingV2, true);
}
