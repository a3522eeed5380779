import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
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
        MenuRow {
            visible: screen.dropZone.showsSettingsType
            text: qsTr("Compression settings")
            choices: screen.dropZone.settingsTypeLabels
            currentIndex: screen.dropZone.settingsTypeIndex
            onActivated: function(index) { screen.dropZone.settingsTypeIndex = index }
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
        MenuRow {
            text: qsTr("Output folder")
            choices: screen.dropZone.outputFolderLabels
            currentIndex: screen.dropZone.outputFolderIndex
            onActivated: function(index) { screen.dropZone.chooseOutputFolder(index) }
        }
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
            MenuRow {
                text: qsTr("Video quality")
                choices: screen.dropZone.qualityLabels
                currentIndex: screen.dropZone.videoQualityIndex
                onActivated: function(index) { screen.dropZone.videoQualityIndex = index }
            }
            MenuRow {
                text: qsTr("Video resolution")
                choices: screen.dropZone.videoDimensionLabels
                currentIndex: screen.dropZone.videoDimensionIndex
                onActivated: function(index) { screen.dropZone.videoDimensionIndex = index }
            }
            MenuRow {
                text: qsTr("Video format")
                choices: screen.dropZone.videoFormatLabels
                currentIndex: screen.dropZone.videoFormatIndex
                onActivated: function(index) { screen.dropZone.videoFormatIndex = index }
            }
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
            MenuRow {
                text: qsTr("Image quality")
                choices: screen.dropZone.imageQualityLabels
                currentIndex: screen.dropZone.imageQualityIndex
                onActivated: function(index) { screen.dropZone.imageQualityIndex = index }
            }
            MenuRow {
                text: qsTr("Image format")
                choices: screen.dropZone.imageFormatLabels
                currentIndex: screen.dropZone.imageFormatIndex
                onActivated: function(index) { screen.dropZone.imageFormatIndex = index }
            }
            MenuRow {
                text: qsTr("Image size")
                choices: screen.dropZone.sizeLabels
                currentIndex: screen.dropZone.imageDimensionIndex
                onActivated: function(index) { screen.dropZone.imageDimensionIndex = index }
            }
        }
    }
    Component {
        id: gifOptions
        ColumnLayout {
            MenuRow {
                text: qsTr("Gif quality")
                choices: screen.dropZone.qualityLabels
                currentIndex: screen.dropZone.gifQualityIndex
                onActivated: function(index) { screen.dropZone.gifQualityIndex = index }
            }
            MenuRow {
                text: qsTr("Gif dimension")
                choices: screen.dropZone.sizeLabels
                currentIndex: screen.dropZone.gifDimensionIndex
                onActivated: function(index) { screen.dropZone.gifDimensionIndex = index }
            }
        }
    }
    // qmllint enable unqualified

    FolderDialog {
        id: chooser
        title: qsTr("Choose the output folder")
        readonly property bool wanted: screen.dropZone.folderChooserShown
        onWantedChanged: if (wanted) open()
        onAccepted: screen.dropZone.folderChosen(String(selectedFolder))
        onRejected: screen.dropZone.folderChooserCancelled()
    }
}
