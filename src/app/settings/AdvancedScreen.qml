import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Advanced: hardware acceleration, codec, frame-rate cap, jobs at once, metadata and creation
// date.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property AdvancedSettings advanced: settings.advanced

    FormGroup {
        SwitchRow {
            text: qsTr("Automatic hardware acceleration")
            checked: screen.advanced.hardwareAcceleration
            onToggled: function(on) { screen.advanced.hardwareAcceleration = on }
        }
        MenuRow {
            text: qsTr("Video encoding codec")
            choices: screen.advanced.codecLabels
            currentIndex: screen.advanced.codecIndex
            onActivated: function(index) { screen.advanced.codecIndex = index }
            RoundButton {
                text: "?"
                implicitWidth: 26
                implicitHeight: 26
                Accessible.name: qsTr("Which codec to choose")
                onClicked: codecHelp.open()
                Popup {
                    id: codecHelp
                    y: parent.height + 4
                    x: parent.width - width
                    width: 300
                    padding: Theme.padding
                    contentItem: Label {
                        text: screen.advanced.codecHelp
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        MenuRow {
            text: qsTr("Target video FPS")
            note: qsTr("If the video fps is smaller than target fps, the fps won't chage")
            choices: screen.advanced.fpsLabels
            currentIndex: screen.advanced.fpsIndex
            onActivated: function(index) { screen.advanced.fpsIndex = index }
        }
        MenuRow {
            text: qsTr("Jobs at once")
            note: qsTr("Automatic runs as many as the computer has cores. Pictures go side by side; a video, which uses every core already, runs alone.")
            choices: screen.advanced.jobsAtOnceLabels
            currentIndex: screen.advanced.jobsAtOnceIndex
            onActivated: function(index) { screen.advanced.jobsAtOnceIndex = index }
        }
    }
    FormGroup {
        SwitchRow {
            text: qsTr("Retain image metadata (EXIF, IPTC)")
            note: qsTr("Output image file size could be affected")
            checked: screen.advanced.retainImageMetadata
            onToggled: function(on) { screen.advanced.retainImageMetadata = on }
        }
        SwitchRow {
            text: qsTr("Retain creation date")
            note: qsTr("The compressed file will have the same creation date as the original file.")
            checked: screen.advanced.retainCreationDate
            onToggled: function(on) { screen.advanced.retainCreationDate = on }
        }
    }
}
