import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// General: start-up, notifications, taskbar and tray, the global shortcuts, pin, analytics.
SettingsForm {
    id: screen
    required property QtObject settings
    readonly property QtObject general: settings.general

    FormGroup {
        SwitchRow {
            text: "Launch at login"
            checked: screen.general.launchAtLogin
            note: screen.general.launchAtLoginError
            onToggled: function(on) { screen.general.launchAtLogin = on }
        }
    }
    FormGroup {
        SwitchRow {
            text: "Notify when finish compressing"
            checked: screen.general.notifyWhenFinish
            onToggled: function(on) { screen.general.notifyWhenFinish = on }
        }
    }
    FormGroup {
        SwitchRow {
            text: "Show taskbar icon"
            checked: screen.general.showDockIcon
            onToggled: function(on) { screen.general.showDockIcon = on }
        }
        SwitchRow {
            text: "Show tray icon"
            checked: screen.general.showMenuBarIcon
            onToggled: function(on) { screen.general.showMenuBarIcon = on }
        }
        SwitchRow {
            text: "Show main window at launch"
            checked: screen.general.showMainWindowAtLaunch
            onToggled: function(on) { screen.general.showMainWindowAtLaunch = on }
        }
    }
    FormGroup {
        ShortcutRecorder {
            Layout.fillWidth: true
            general: screen.general
            name: "showMainWindow"
            text: "Show main window shortcut"
            combination: screen.general.showMainWindowShortcut
        }
    }
    FormGroup {
        SwitchRow {
            text: "Pin main window on top"
            checked: screen.general.pinMainWindowOnTop
            onToggled: function(on) { screen.general.pinMainWindowOnTop = on }
        }
        ShortcutRecorder {
            Layout.fillWidth: true
            general: screen.general
            name: "togglePinMainWindowOnTop"
            text: "Toggle shortcut"
            combination: screen.general.togglePinShortcut
        }
    }
    FormGroup {
        visible: !screen.general.shortcutsAvailable || screen.general.shortcutMessage !== ""
        FormNote {
            text: screen.general.shortcutsAvailable ? screen.general.shortcutMessage
                                                    : screen.general.shortcutsUnavailableReason
            color: screen.general.shortcutsAvailable ? "#c0392b" : Theme.secondaryText
        }
    }
    FormGroup {
        SwitchRow {
            text: "Share anonymous analytics"
            note: "Usage counts stay on this computer."
            checked: screen.general.shareAnonymousAnalytics
            onToggled: function(on) { screen.general.shareAnonymousAnalytics = on }
        }
    }
}
