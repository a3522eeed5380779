pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Credits: the open-source projects Ovalith runs and links, each with its address.
SettingsForm {
    id: screen
    required property SettingsModel settings

    Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: qsTr("Ovalith is powered by awesome open source projects. Special thanks to:")
    }
    FormGroup {
        Repeater {
            model: screen.settings.about.credits
            delegate: LinkRow {
                required property var modelData
                text: modelData.name
                linkText: modelData.address
                onOpened: screen.settings.about.openCredit(modelData.address)
            }
        }
    }
}
