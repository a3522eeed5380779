import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Drop Zone: the switch, then (when on) which settings it uses, and its own settings.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property DropZoneSettings dropZone: settings.dropZone

    FormGroup {
        SwitchRow {
            text: qsTr("Enable Drop Zone")
            note: screen.dropZone.unavailableReason
            switchEnabled: screen.dropZone.available
            checked: screen.dropZone.enabled
            onToggled: function(on) { screen.dropZone.enabled = on }
        }
        ChoiceRow {
            visible: screen.dropZone.showsSettingsType
            option: screen.dropZone.settingsType
        }
    }
    FormGroup {
        visible: screen.dropZone.showsCustomSettings
        TabBar {
            id: tabs
            Layout.fillWidth: true
            currentIndex: screen.dropZone.tab
            Repeater {
                model: screen.dropZone.tabLabels
                delegate: TabButton {
                    id: tab
                    required property string modelData
                    required property int index
                    text: tab.modelData
                    Accessible.name: tab.modelData
                    onClicked: screen.dropZone.tab = tab.index // qmllint disable unqualified
                }
            }
        }
        // Only the chosen kind's menus are made.
        Loader {
            Layout.fillWidth: true
            sourceComponent: screen.dropZone.tab === 1 ? imageOptions
                           : screen.dropZone.tab === 2 ? gifOptions : videoOptions
        }
    }
    FormGroup {
        visible: screen.dropZone.showsCustomSettings
        ChoiceRow { option: screen.dropZone.outputFolder }
        RowLayout {
            visible: screen.dropZone.showsCustomFolder
            Layout.fillWidth: true
            TextEdit {
                Layout.fillWidth: true
                text: screen.dropZone.customFolderText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: Theme.text
                Accessible.name: qsTr("Output folder")
            }
            NiceButton {
                text: qsTr("Change")
                onClicked: screen.dropZone.changeFolder()
            }
        }
        SwitchRow {
            text: qsTr("Remove input file")
            checked: screen.dropZone.removeInputFile
            onToggled: function(on) { screen.dropZone.removeInputFile = on }
        }
    }

    // Qt 6.4's Loader makes a bound component in a context of its own and refuses it, so this
    // file is not bound and qmllint cannot see that the Loader's components reach this file's ids.
    // qmllint disable unqualified
    Component {
        id: videoOptions
        ColumnLayout {
            ChoiceRow { option: screen.dropZone.videoQuality }
            ChoiceRow { option: screen.dropZone.videoDimension }
            ChoiceRow { option: screen.dropZone.videoFormat }
            SwitchRow {
                text: qsTr("Remove audio")
                checked: screen.dropZone.removeAudio
                onToggled: function(on) { screen.dropZone.removeAudio = on }
            }
        }
    }
    Component {
        id: imageOptions
        ColumnLayout {
            ChoiceRow { option: screen.dropZone.imageQuality }
            ChoiceRow { option: screen.dropZone.imageFormat }
            ChoiceRow { option: screen.dropZone.imageDimension }
        }
    }
    Component {
        id: gifOptions
        ColumnLayout {
            ChoiceRow { option: screen.dropZone.gifQuality }
            ChoiceRow { option: screen.dropZone.gifDimension }
        }
    }
    // qmllint enable unqualified
}
