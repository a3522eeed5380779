import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The options that fit the kinds of files present; nothing can change while a run is on.
ColumnLayout {
    id: panel
    property CompressViewModel compress
    readonly property bool ready: panel.compress !== null
    readonly property string format: ready ? panel.option("outputFormat") : ""

    // The stored value of one option, by its preference key.
    function option(key) {
        return panel.compress.options.values[key]
    }

    enabled: ready && !panel.compress.run.isRunning
    spacing: Theme.spacing

    Label {
        visible: panel.ready && panel.compress.hasVideoInput
        text: qsTr("Video")
        font.bold: true
    }
    ColumnLayout {
        visible: panel.ready && panel.compress.hasVideoInput
        Layout.fillWidth: true
        spacing: Theme.spacing

        OptionPicker {
            Layout.fillWidth: true
            option: panel.ready ? panel.compress.options.menu("outputFormat") : null
            pickerEnabled: panel.ready && !panel.compress.isInputWebM
        }
        OptionPicker {
            Layout.fillWidth: true
            visible: panel.format !== "gif"
            option: panel.ready ? panel.compress.options.menu("videoQuality") : null
        }
        OptionPicker {
            Layout.fillWidth: true
            visible: panel.format !== "gif"
            option: panel.ready ? panel.compress.options.menu("videoDimension") : null
        }
        RowLayout {
            visible: panel.format === "gif"
            Layout.fillWidth: true
            spacing: Theme.spacing
            Label { text: qsTr("FPS"); Layout.preferredWidth: 120 }
            Slider {
                id: fps
                Layout.fillWidth: true
                Accessible.name: qsTr("FPS")
                from: 10
                to: 50
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: panel.ready ? panel.compress.options.fpsValue : 30
                onMoved: panel.compress.options.fpsValue = value
            }
            Label { text: Math.round(fps.value).toString() }
        }
        OptionPicker {
            Layout.fillWidth: true
            visible: panel.format === "gif"
            option: panel.ready ? panel.compress.options.menu("videoGifQuality") : null
        }
        OptionPicker {
            Layout.fillWidth: true
            visible: panel.format === "gif"
            option: panel.ready ? panel.compress.options.menu("videoGifDimension") : null
        }
        Switch {
            visible: panel.ready && panel.compress.options.showPreserveTransparency
            text: qsTr("Preserve transparency")
            Accessible.name: text
            checked: panel.ready && panel.compress.options.shouldPreserveTransparency
            onToggled: {
                panel.compress.options.shouldPreserveTransparency = checked
                checked = Qt.binding(() => panel.ready && panel.compress.options.shouldPreserveTransparency)
            }
        }
        OptionSwitch {
            visible: panel.ready && panel.compress.options.hasAudio && panel.format !== "gif"
            enabled: panel.ready && !panel.compress.options.shouldPreserveTransparency
            compress: panel.compress
            key: "removeAudio"
            text: qsTr("Remove audio")
        }
    }

    Label {
        visible: panel.ready && panel.compress.hasImageInput
        text: qsTr("Image")
        font.bold: true
    }
    ColumnLayout {
        visible: panel.ready && panel.compress.hasImageInput
        Layout.fillWidth: true
        spacing: Theme.spacing
        OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("imageQuality") : null }
        OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("outputImageFormat") : null }
        OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("imageDimension") : null }
    }

    Label {
        visible: panel.ready && panel.compress.hasGifInput
        text: qsTr("GIF")
        font.bold: true
    }
    ColumnLayout {
        visible: panel.ready && panel.compress.hasGifInput
        Layout.fillWidth: true
        spacing: Theme.spacing
        OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("gifQuality") : null }
        OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("gifDimension") : null }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

    OptionPicker { Layout.fillWidth: true; option: panel.ready ? panel.compress.options.menu("targetSize") : null }
    RowLayout {
        visible: panel.ready && panel.option("targetSize") === "custom"
        Layout.fillWidth: true
        spacing: Theme.spacing
        Item { Layout.preferredWidth: 120 }
        TextField {
            Layout.fillWidth: true
            Accessible.name: qsTr("Custom target size")
            placeholderText: qsTr("12 MB")
            text: panel.ready ? panel.option("customTargetSize") : ""
            onEditingFinished: panel.compress.options.setCustomTargetSize(text)
        }
    }
    Label {
        visible: panel.ready && panel.compress.options.targetSizeProblem !== ""
        text: panel.ready ? panel.compress.options.targetSizeProblem : ""
        color: Theme.secondaryText
    }

    OptionPicker {
        Layout.fillWidth: true
        option: panel.ready ? panel.compress.options.menu("outputFolder") : null
    }
    RowLayout {
        visible: panel.ready && panel.option("outputFolder") === "custom"
                 && panel.option("customOutputFolder") !== ""
        Layout.fillWidth: true
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            text: panel.ready ? panel.compress.options.outputFolderText : ""
            elide: Text.ElideMiddle
            color: Theme.secondaryText
        }
        NiceButton {
            text: qsTr("Change")
            onClicked: panel.compress.options.changeOutputFolder()
        }
    }
    OptionSwitch {
        compress: panel.compress
        key: "removeFileAfterCompress"
        text: panel.ready ? panel.compress.removeInputLabel : qsTr("Remove input file")
    }
}
