import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Software Update: automatic checks, the version, the feed, checking now, and the reset.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property SoftwareUpdateSettings update: settings.softwareUpdate

    FormGroup {
        SwitchRow {
            text: qsTr("Automatically check for updates")
            checked: screen.update.automaticallyChecks
            onToggled: function(on) { screen.update.automaticallyChecks = on }
        }
        Label { text: qsTr("Current version: %1").arg(screen.update.versionText) }
        Label { text: qsTr("Update feed address") }
        TextField {
            Layout.fillWidth: true
            text: screen.update.feedAddress
            placeholderText: "https://"
            Accessible.name: qsTr("Update feed address")
            onEditingFinished: screen.update.feedAddress = text
        }
        RowLayout {
            NiceButton {
                text: qsTr("Check for Updates")
                prominent: true
                enabled: !screen.update.checking
                onClicked: screen.update.checkForUpdates()
            }
            BusyIndicator {
                running: screen.update.checking
                visible: running
                implicitWidth: 24
                implicitHeight: 24
            }
        }
        FormNote {
            text: screen.update.checkMessage
            color: Theme.text
        }
        NiceButton {
            visible: String(screen.update.downloadUrl) !== ""
            text: qsTr("Open Download Page")
            onClicked: screen.update.openDownload()
        }
    }
    FormGroup {
        NiceButton {
            text: qsTr("Clear cache and reset onboarding")
            onClicked: screen.update.clearCacheAndResetOnboarding()
        }
    }
}
