#pragma once

#include "app/settings/SettingsPage.h"

#include <QKeyCombination>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class GlobalShortcuts;

// The General screen: launch at login, notifications, taskbar and tray presence, the main
// window at launch, the two global shortcut recorders, pin on top and analytics.
class GeneralSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY changed)
    Q_PROPERTY(QString launchAtLoginError READ launchAtLoginError NOTIFY changed)
    Q_PROPERTY(bool notifyWhenFinish READ notifyWhenFinish WRITE setNotifyWhenFinish NOTIFY changed)
    Q_PROPERTY(bool showDockIcon READ showDockIcon WRITE setShowDockIcon NOTIFY changed)
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY changed)
    Q_PROPERTY(bool showMainWindowAtLaunch READ showMainWindowAtLaunch WRITE
                   setShowMainWindowAtLaunch NOTIFY changed)
    Q_PROPERTY(
        bool pinMainWindowOnTop READ pinMainWindowOnTop WRITE setPinMainWindowOnTop NOTIFY changed)
    Q_PROPERTY(bool shareAnonymousAnalytics READ shareAnonymousAnalytics WRITE
                   setShareAnonymousAnalytics NOTIFY changed)
    Q_PROPERTY(bool shortcutsAvailable READ shortcutsAvailable NOTIFY changed)
    Q_PROPERTY(QString shortcutsUnavailableReason READ shortcutsUnavailableReason NOTIFY changed)
    Q_PROPERTY(QString showMainWindowShortcut READ showMainWindowShortcut NOTIFY changed)
    Q_PROPERTY(QString togglePinShortcut READ togglePinShortcut NOTIFY changed)
    Q_PROPERTY(QString recording READ recording NOTIFY changed)
    Q_PROPERTY(QString shortcutMessage READ shortcutMessage NOTIFY changed)

public:
    // The recorders' names.
    static constexpr char showMainWindowName[] = "showMainWindow";
    static constexpr char togglePinName[] = "togglePinMainWindowOnTop";

    struct Collaborators {
        bool shortcutsAvailable = false;    // at first; `setShortcutsAvailable` follows changes
        std::function<void()> applyTaskbar; // the taskbar entries follow "showDockIcon" at once
    };
    explicit GeneralSettings(Collaborators with, QObject* parent = nullptr);

    bool launchAtLogin() const;
    void setLaunchAtLogin(bool on);
    QString launchAtLoginError() const { return m_launchAtLoginError; }
    bool notifyWhenFinish() const;
    void setNotifyWhenFinish(bool on);
    bool showDockIcon() const;
    void setShowDockIcon(bool on);
    bool showMenuBarIcon() const;
    void setShowMenuBarIcon(bool on);
    bool showMainWindowAtLaunch() const;
    void setShowMainWindowAtLaunch(bool on);
    bool pinMainWindowOnTop() const;
    void setPinMainWindowOnTop(bool on);
    bool shareAnonymousAnalytics() const;
    void setShareAnonymousAnalytics(bool on);

    bool shortcutsAvailable() const { return m_with.shortcutsAvailable; }
    // The desktop may grant or withdraw global shortcuts while the screen is open (a Wayland
    // desktop answers after start-up). Withdrawn, a recording in progress ends.
    void setShortcutsAvailable(bool available);
    // Takes the availability of `shortcuts` now and each time it changes.
    void follow(const GlobalShortcuts& shortcuts);
    QString shortcutsUnavailableReason() const;
    QString showMainWindowShortcut() const;
    QString togglePinShortcut() const;
    QString recording() const { return m_recording; }
    QString shortcutMessage() const { return m_shortcutMessage; }

    // The recorder named `name` waits for a key press; Escape or another click ends it.
    Q_INVOKABLE void startRecording(const QString& name);
    Q_INVOKABLE void cancelRecording();
    // A key press while recording: true when the recorder took it. A combination that cannot
    // be used is refused with a message and recording goes on.
    Q_INVOKABLE bool recordKey(int key, int modifiers);
    Q_INVOKABLE void clearShortcut(const QString& name);

private:
    static const char* keyOf(const QString& name);
    static QString shortcutText(const char* key);

    Collaborators m_with;
    QString m_recording;
    QString m_shortcutMessage;
    QString m_launchAtLoginError;
};
