import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// General: start-up, notifications, taskbar and tray, the global shortcuts, pin, analytics.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property GeneralSettings general: settings.general

    FormGroup {
        SwitchRow {
            text: qsTr("Launch at login")
            checked: screen.general.launchAtLogin
            note: screen.general.launchAtLoginError
            onToggled: function(on) { screen.general.launchAtLogin = on }
        }
    }
    FormGroup {
        SwitchRow {
            text: qsTr("Notify when finish compressing")
            checked: screen.general.notifyWhenFinish
            onToggled: function(on) { screen.general.notifyWhenFinish = on }
        }
    }
    FormGroup {
        SwitchRow {
            text: qsTr("Show taskbar icon")
            checked: screen.general.showDockIcon
            onToggled: function(on) { screen.general.showDockIcon = on }
        }
        SwitchRow {
            text: qsTr("Show tray icon")
            checked: screen.general.showMenuBarIcon
            onToggled: function(on) { screen.general.showMenuBarIcon = on }
        }
        SwitchRow {
            text: qsTr("Show main window at launch")
            checked: screen.general.showMainWindowAtLaunch
            onToggled: function(on) { screen.general.showMainWindowAtLaunch = on }
        }
    }
    FormGroup {
        ShortcutRecorder {
            Layout.fillWidth: true
            general: screen.general
            name: "showMainWindow"
            text: qsTr("Show main window shortcut")
            combination: screen.general.showMainWindowShortcut
        }
    }
    FormGroup {
        SwitchRow {
            text: qsTr("Pin main window on top")
            checked: screen.general.pinMainWindowOnTop
            onToggled: function(on) { screen.general.pinMainWindowOnTop = on }
        }
        ShortcutRecorder {
            Layout.fillWidth: true
            general: screen.general
            name: "togglePinMainWindowOnTop"
            text: qsTr("Toggle shortcut")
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
            text: qsTr("Share anonymous analytics")
            note: qsTr("Usage counts stay on this computer.")
            checked: screen.general.shareAnonymousAnalytics
            onToggled: function(on) { screen.general.shareAnonymousAnalytics = on }
        }
    }
}
