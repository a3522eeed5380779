import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The editor of one watched folder: file kind, video and image options as the kind asks, and
// where the results go. Every change is stored at once by the editor's view-model.
ColumnLayout {
    id: form
    property WatchSettingEditor editor: null
    readonly property bool ready: form.editor !== null

    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        text: form.ready ? form.editor.folder : ""
        font.bold: true
        elide: Text.ElideMiddle
    }

    GridLayout {
        Layout.fillWidth: true
        visible: form.ready
        columns: 2
        columnSpacing: Theme.padding
        rowSpacing: Theme.spacing

        Label { text: form.ready ? form.editor.fileTypeMenu.label : "" }
        MonitoringPicker {
            Layout.fillWidth: true
            option: form.ready ? form.editor.fileTypeMenu : null
        }

        // Video
        Label { text: form.ready ? form.editor.videoQualityMenu.label : ""; visible: videoRows.shown }
        MonitoringPicker {
            id: videoRows
            readonly property bool shown: form.ready && form.editor.showsVideo
            visible: shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.videoQualityMenu : null
        }
        Label { text: form.ready ? form.editor.videoDimensionMenu.label : ""; visible: videoRows.shown }
        MonitoringPicker {
            visible: videoRows.shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.videoDimensionMenu : null
        }
        Label { text: form.ready ? form.editor.videoFormatMenu.label : ""; visible: videoRows.shown }
        MonitoringPicker {
            visible: videoRows.shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.videoFormatMenu : null
        }
        Label { text: qsTr("Remove audio"); visible: videoRows.shown }
        Switch {
            id: removeAudio
            visible: videoRows.shown
            checked: form.ready && form.editor.removeAudio
            Accessible.name: qsTr("Remove audio")
            onToggled: {
                form.editor.removeAudio = removeAudio.checked
                removeAudio.checked = Qt.binding(function() { return form.ready && form.editor.removeAudio })
            }
        }

        // Image
        Label { text: form.ready ? form.editor.imageQualityMenu.label : ""; visible: imageRows.shown }
        MonitoringPicker {
            id: imageRows
            readonly property bool shown: form.ready && form.editor.showsImage
            visible: shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.imageQualityMenu : null
        }
        Label { text: form.ready ? form.editor.imageFormatMenu.label : ""; visible: imageRows.shown }
        MonitoringPicker {
            visible: imageRows.shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.imageFormatMenu : null
        }
        Label { text: form.ready ? form.editor.imageDimensionMenu.label : ""; visible: imageRows.shown }
        MonitoringPicker {
            visible: imageRows.shown
            Layout.fillWidth: true
            option: form.ready ? form.editor.imageDimensionMenu : null
        }

        // Output
        Label { text: qsTr("Remove input file") }
        Switch {
            id: removeInput
            checked: form.ready && form.editor.removeFileAfterCompression
            Accessible.name: qsTr("Remove input file")
            onToggled: {
                form.editor.removeFileAfterCompression = removeInput.checked
                removeInput.checked = Qt.binding(function() {
                    return form.ready && form.editor.removeFileAfterCompression
                })
            }
        }
        Label { text: form.ready ? form.editor.outputFolderMenu.label : "" }
        MonitoringPicker {
            Layout.fillWidth: true
            option: form.ready ? form.editor.outputFolderMenu : null
        }
        Item { visible: customFolder.visible; implicitWidth: 1; implicitHeight: 1 }
        RowLayout {
            id: customFolder
            visible: form.ready && form.editor.showsCustomFolder
            Layout.fillWidth: true
            TextEdit {
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                text: form.ready ? form.editor.customFolderText : ""
                color: Theme.secondaryText
                wrapMode: TextEdit.WrapAnywhere
                Accessible.name: text
            }
            NiceButton {
                text: qsTr("Change")
                onClicked: form.editor.changeCustomFolder()
            }
        }
        Label { text: qsTr("Target size") }
        ColumnLayout {
            Layout.fillWidth: true
            TextField {
                id: targetSize
                Layout.fillWidth: true
                text: form.ready ? form.editor.targetSizeText : ""
                placeholderText: qsTr("Off")
                Accessible.name: qsTr("Target size")
                onEditingFinished: form.editor.setTargetSize(targetSize.text)
            }
            Label {
                visible: form.ready && form.editor.targetSizeProblem !== ""
                Layout.fillWidth: true
                text: form.ready ? form.editor.targetSizeProblem : ""
                wrapMode: Text.Wrap
                color: Theme.secondaryText
            }
        }
        Label { text: qsTr("Output file name format") }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: nameFormat
                Layout.fillWidth: true
                text: form.ready ? form.editor.outputFileNameFormat : ""
                placeholderText: form.ready ? form.editor.nameFormatPlaceholder : ""
                // Wide enough for the whole placeholder, which says what an empty field means.
                Layout.minimumWidth: Math.ceil(placeholderWidth.advanceWidth) + leftPadding
                                     + rightPadding + 2
                Accessible.name: qsTr("Output file name format")
                TextMetrics {
                    id: placeholderWidth
                    font: nameFormat.font
                    text: nameFormat.placeholderText
                }
                onTextEdited: form.editor.outputFileNameFormat = nameFormat.text
            }
            ToolButton {
                // Drawn from the application's own icon: no font is sure to have "ⓘ".
                icon.source: "qrc:/icons/info.svg"
                icon.color: palette.buttonText
                display: AbstractButton.IconOnly
                Accessible.name: qsTr("Available variables")
                onClicked: variables.open()
                Popup {
                    id: variables
                    y: parent.height
                    padding: Theme.padding
                    Label {
                        text: qsTr("Available variables:\n")
                              + (form.ready ? [...form.editor.nameFormatVariables].join("\n") : "")
                    }
                }
            }
        }
    }
}
