import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// File Management: removing inputs, the clipboard, the name format, dropping, thumbnails.
SettingsForm {
    id: screen
    required property SettingsModel settings
    readonly property FileManagementSettings files: settings.fileManagement

    FormGroup {
        SwitchRow {
            text: qsTr("Remove input files after compressing")
            note: qsTr("You can find the removed file in the Trash bin.")
            checked: screen.files.removeFileAfterCompress
            onToggled: function(on) { screen.files.removeFileAfterCompress = on }
        }
        SwitchRow {
            text: qsTr("Copy output files to clipboard")
            checked: screen.files.copyOutputFilesToClipboard
            onToggled: function(on) { screen.files.copyOutputFilesToClipboard = on }
        }
    }
    FormGroup {
        Label { text: qsTr("Output file name format") }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: formatField
                Layout.fillWidth: true
                text: screen.files.pendingFormat
                placeholderText: screen.files.formatPlaceholder
                // Wide enough for the whole placeholder, which says what an empty field means.
                Layout.minimumWidth: Math.ceil(placeholderWidth.advanceWidth) + leftPadding
                                     + rightPadding + 2
                TextMetrics {
                    id: placeholderWidth
                    font: formatField.font
                    text: formatField.placeholderText
                }
                Accessible.name: qsTr("Output file name format")
                onTextEdited: screen.files.pendingFormat = text
                onAccepted: screen.files.updateFormat()
            }
            RoundButton {
                text: "!"
                implicitWidth: 26
                implicitHeight: 26
                Accessible.name: qsTr("Available variables")
                onClicked: variables.open()
                Popup {
                    id: variables
                    y: parent.height + 4
                    x: parent.width - width
                    width: 380
                    padding: Theme.padding
                    // The examples follow the clock while they are shown.
                    Timer {
                        interval: 1000
                        repeat: true
                        running: variables.visible
                        onTriggered: screen.files.tick()
                    }
                    contentItem: ColumnLayout {
                        spacing: Theme.spacing
                        Label {
                            Layout.fillWidth: true
                            text: screen.files.variablesText
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: screen.files.firstExample
                            wrapMode: Text.WrapAnywhere
                        }
                        Label {
                            Layout.fillWidth: true
                            text: screen.files.secondExample
                            wrapMode: Text.WrapAnywhere
                        }
                    }
                }
            }
            NiceButton {
                Layout.minimumWidth: implicitWidth
                text: qsTr("Update")
                enabled: screen.files.canUpdateFormat
                onClicked: screen.files.updateFormat()
            }
        }
    }
    FormGroup {
        MenuRow {
            text: qsTr("On drop files into main window")
            note: qsTr("Hold Alt key to always append files.")
            choices: screen.files.dropBehaviorLabels
            currentIndex: screen.files.dropBehaviorIndex
            onActivated: function(index) { screen.files.dropBehaviorIndex = index }
        }
    }
    FormGroup {
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("Do not generate preview thumbnail for more than")
                wrapMode: Text.Wrap
            }
            TextField {
                Layout.preferredWidth: 64
                text: screen.files.thumbnailLimitText
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: qsTr("Do not generate preview thumbnail for more than")
                onTextEdited: screen.files.thumbnailLimitText = text
                // Return, or leaving the field, submits it.
                onEditingFinished: if (!screen.files.invalidLimitShown) screen.files.submitThumbnailLimit()
            }
            Label { text: qsTr(" files") }
        }
    }

    AlertDialog {
        shown: screen.files.removeWarningShown
        message: qsTr("Warning!")
        informativeText: qsTr("Please note that the compressed video may not retain the same level of quality as the original. Therefore, it is advisable not to substitute the original video with its compressed version for storage purposes.\n\nYou can find the removed video in the Trash bin.")
        buttonText: qsTr("Understood")
        onDismissed: screen.files.dismissRemoveWarning()
    }
    AlertDialog {
        shown: screen.files.invalidLimitShown
        message: qsTr("Invalid value")
        informativeText: qsTr("Value must be an positive integer")
        buttonText: qsTr("OK")
        onDismissed: screen.files.dismissInvalidLimit()
    }
}
