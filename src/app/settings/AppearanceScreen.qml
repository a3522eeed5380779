pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Appearance: the application icon, the progress panel's style, confetti.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property AppearanceSettings appearance: settings.appearance

    FormGroup {
        Label { text: qsTr("Application icon") }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacing
            Repeater {
                model: screen.appearance.icons
                delegate: AbstractButton {
                    id: choice
                    required property var modelData
                    readonly property bool selected: screen.appearance.selectedIcon === modelData.name
                    // Wide enough for its name at any font size.
                    implicitWidth: Math.max(80, iconName.implicitWidth + 12)
                    implicitHeight: 72 + iconName.implicitHeight + 12
                    text: modelData.label
                    Accessible.name: modelData.label
                    onClicked: screen.appearance.chooseIcon(modelData.name)
                    background: Rectangle {
                        radius: Theme.radius
                        color: choice.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                             : choice.hovered ? Theme.separator : "transparent"
                        border.color: choice.selected ? Theme.accent : "transparent"
                    }
                    contentItem: Column {
                        spacing: 4
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: choice.modelData.source
                            sourceSize.width: 64
                            sourceSize.height: 64
                            width: 64
                            height: 64
                        }
                        Label {
                            id: iconName
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: choice.modelData.label
                        }
                    }
                }
            }
        }
    }
    FormGroup {
        MenuRow {
            text: qsTr("Progress panel style")
            choices: screen.appearance.panelStyleLabels
            currentIndex: screen.appearance.panelStyleIndex
            onActivated: function(index) { screen.appearance.panelStyleIndex = index }
        }
    }
    FormGroup {
        SwitchRow {
            text: qsTr("Show confetti when compression finishes")
            note: screen.appearance.confettiNote
            checked: screen.appearance.confettiEnabled
            onToggled: function(on) { screen.appearance.confettiEnabled = on }
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            color: Theme.secondaryText
            text: qsTr("Needs the <a href=\"https://www.raycast.com\">Raycast</a> launcher, which opens raycast:// addresses.")
            onLinkActivated: function(link) { Qt.openUrlExternally(link) }
            Accessible.name: qsTr("Needs the Raycast launcher")
        }
    }
}
