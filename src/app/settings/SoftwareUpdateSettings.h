#pragma once

#include "app/settings/SettingsPage.h"
#include "app/settings/UpdateCheck.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

// The Software Update screen: the automatic-check switch, the version, the feed address,
// "Check for Updates" and "Clear cache and reset onboarding".
class SoftwareUpdateSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY
                   changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString feedAddress READ feedAddress WRITE setFeedAddress NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY checkChanged)
    Q_PROPERTY(QString checkMessage READ checkMessage NOTIFY checkChanged)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY checkChanged)

public:
    // Removes the tools folder and puts the installer back to idle (the shared installer unless
    // a test gives its own).
    using ResetTools = std::function<void()>;
    explicit SoftwareUpdateSettings(ResetTools resetTools = {}, QObject* parent = nullptr);

    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool on);
    QString versionText() const;
    QString feedAddress() const;
    void setFeedAddress(const QString& address);
    bool checking() const { return m_check.isRunning(); }
    QString checkMessage() const { return m_checkMessage; }
    QUrl downloadUrl() const { return m_downloadUrl; }
    UpdateCheck& check() { return m_check; }

    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void openDownload();
    // The tools go, and the main window shows the onboarding again, which installs them.
    Q_INVOKABLE void clearCacheAndResetOnboarding();

signals:
    void checkChanged();

private:
    ResetTools m_resetTools;
    UpdateCheck m_check;
    QString m_checkMessage;
    QUrl m_downloadUrl;
};
