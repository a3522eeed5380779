import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Ovalith

// The editor of one watched folder: file kind, video and image options as the kind asks, and
// where the results go. Every change is stored at once by the editor's view-model.
ColumnLayout {
    id: form
    property QtObject editor: null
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

        Label { text: "File type" }
        MonitoringPicker {
            Layout.fillWidth: true
            label: "File type"
            model: form.ready ? form.editor.fileTypeOptions : []
            chosen: form.ready ? form.editor.fileType : 0
            onPicked: function(index) { form.editor.fileType = index }
        }

        // Video
        Label { text: "Video quality"; visible: videoRows.shown }
        MonitoringPicker {
            id: videoRows
            readonly property bool shown: form.ready && form.editor.showsVideo
            visible: shown
            Layout.fillWidth: true
            label: "Video quality"
            model: form.ready ? form.editor.videoQualityOptions : []
            chosen: form.ready ? form.editor.videoQuality : 0
            onPicked: function(index) { form.editor.videoQuality = index }
        }
        Label { text: "Video resolution"; visible: videoRows.shown }
        MonitoringPicker {
            visible: videoRows.shown
            Layout.fillWidth: true
            label: "Video resolution"
            model: form.ready ? form.editor.videoDimensionOptions : []
            chosen: form.ready ? form.editor.videoDimension : 0
            onPicked: function(index) { form.editor.videoDimension = index }
        }
        Label { text: "Video format"; visible: videoRows.shown }
        MonitoringPicker {
            visible: videoRows.shown
            Layout.fillWidth: true
            label: "Video format"
            model: form.ready ? form.editor.videoFormatOptions : []
            chosen: form.ready ? form.editor.videoFormat : 0
            onPicked: function(index) { form.editor.videoFormat = index }
        }
        Label { text: "Remove audio"; visible: videoRows.shown }
        Switch {
            id: removeAudio
            visible: videoRows.shown
            checked: form.ready && form.editor.removeAudio
            Accessible.name: "Remove audio"
            onToggled: {
                form.editor.removeAudio = removeAudio.checked
                removeAudio.checked = Qt.binding(function() { return form.ready && form.editor.removeAudio })
            }
        }

        // Image
        Label { text: "Image quality"; visible: imageRows.shown }
        MonitoringPicker {
            id: imageRows
            readonly property bool shown: form.ready && form.editor.showsImage
            visible: shown
            Layout.fillWidth: true
            label: "Image quality"
            model: form.ready ? form.editor.imageQualityOptions : []
            chosen: form.ready ? form.editor.imageQuality : 0
            onPicked: function(index) { form.editor.imageQuality = index }
        }
        Label { text: "Image format"; visible: imageRows.shown }
        MonitoringPicker {
            visible: imageRows.shown
            Layout.fillWidth: true
            label: "Image format"
            model: form.ready ? form.editor.imageFormatOptions : []
            chosen: form.ready ? form.editor.imageFormat : 0
            onPicked: function(index) { form.editor.imageFormat = index }
        }
        Label { text: "Image size"; visible: imageRows.shown }
        MonitoringPicker {
            visible: imageRows.shown
            Layout.fillWidth: true
            label: "Image size"
            model: form.ready ? form.editor.imageDimensionOptions : []
            chosen: form.ready ? form.editor.imageDimension : 0
            onPicked: function(index) { form.editor.imageDimension = index }
        }

        // Output
        Label { text: "Remove input file" }
        Switch {
            id: removeInput
            checked: form.ready && form.editor.removeFileAfterCompression
            Accessible.name: "Remove input file"
            onToggled: {
                form.editor.removeFileAfterCompression = removeInput.checked
                removeInput.checked = Qt.binding(function() {
                    return form.ready && form.editor.removeFileAfterCompression
                })
            }
        }
        Label { text: "Output folder" }
        MonitoringPicker {
            Layout.fillWidth: true
            label: "Output folder"
            model: form.ready ? form.editor.outputFolderOptions : []
            chosen: form.ready ? form.editor.outputFolder : 0
            onPicked: function(index) { form.editor.outputFolder = index }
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
                text: "Change"
                onClicked: form.editor.changeCustomFolder()
            }
        }
        Label { text: "Target size" }
        ColumnLayout {
            Layout.fillWidth: true
            TextField {
                id: targetSize
                Layout.fillWidth: true
                text: form.ready ? form.editor.targetSizeText : ""
                placeholderText: "Off"
                Accessible.name: "Target size"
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
        Label { text: "Output file name format" }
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
                Accessible.name: "Output file name format"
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
                Accessible.name: "Available variables"
                onClicked: variables.open()
                Popup {
                    id: variables
                    y: parent.height
                    padding: Theme.padding
                    Label {
                        text: "Available variables:\n"
                              + (form.ready ? form.editor.nameFormatVariables.join("\n") : "")
                    }
                }
            }
        }
    }

    Connections {
        target: form.editor
        function onFolderChooserRequested() { chooser.open() }
    }
    FolderDialog {
        id: chooser
        objectName: "outputFolderChooser"
        title: "Choose the output folder"
        onAccepted: form.editor.folderChosen(chooser.selectedFolder.toString())
        onRejected: form.editor.folderChosen("")
    }
}
