import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// About: the version, and the documents installed with Ovalith.
SettingsForm {
    id: screen
    required property SettingsModel settings
    required property AppActions actions

    FormGroup {
        RowLayout {
            Layout.fillWidth: true
            Label { text: qsTr("App version"); Layout.fillWidth: true }
            Label { text: screen.settings.about.versionText; color: Theme.secondaryText }
        }
        LinkRow {
            visible: screen.actions.hasDocumentation
            text: qsTr("Documentation")
            linkText: "README"
            onOpened: screen.actions.openDocumentation()
        }
        LinkRow {
            visible: screen.actions.hasChangelog
            text: qsTr("Changelog")
            linkText: "CHANGELOG"
            onOpened: screen.actions.openChangelog()
        }
    }
}
