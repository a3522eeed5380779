pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// What the last run left: one row per job, the size saved and the time it took.
ColumnLayout {
    id: area
    property CompressViewModel compress
    readonly property bool ready: area.compress !== null

    spacing: Theme.spacing / 2

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: area.ready ? area.compress.run.resultHeader : ""
            font.bold: true
            wrapMode: Text.Wrap // beside the button, in a larger font
        }
        NiceButton {
            text: qsTr("Show in file manager")
            enabled: area.ready && area.compress.run.hasOutputs
            onClicked: area.compress.run.showOutputsInFileManager()
        }
    }
    Label {
        visible: area.ready && area.compress.run.errorMessage !== ""
        Layout.fillWidth: true
        text: area.ready ? area.compress.run.errorMessage : ""
        color: "#c0392b"
        wrapMode: Text.Wrap
    }
    ListView {
        objectName: "resultRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        Layout.minimumHeight: Math.min(contentHeight, 3 * Theme.em)
        clip: true
        ScrollBar.vertical: ScrollBar {}
        model: area.ready ? area.compress.run.results : []
        delegate: RowLayout {
            id: row
            required property var modelData
            width: ListView.view.width
            spacing: Theme.spacing
            Label {
                text: row.modelData.failed ? "⚠" : "✓"
                color: row.modelData.failed ? "#c0392b" : "#27ae60"
                Accessible.name: row.modelData.failed ? qsTr("Failed") : qsTr("Done")
            }
            Label {
                Layout.fillWidth: true
                text: row.modelData.error !== "" ? row.modelData.name + ": " + row.modelData.error
                                                 : row.modelData.name
                elide: Text.ElideMiddle
            }
            ToolButton {
                visible: row.modelData.exists
                text: qsTr("Show in file manager")
                Accessible.name: text
                font.pixelSize: 11
                onClicked: area.compress.run.showOutputInFileManager(row.modelData.path)
            }
        }
    }
    RowLayout {
        visible: area.ready && area.compress.run.reducedSizeString !== ""
        Label { text: qsTr("Total size reduced"); color: Theme.secondaryText }
        Label { text: area.ready ? area.compress.run.reducedSizeString : ""; font.bold: true }
    }
    RowLayout {
        Label { text: qsTr("Time taken"); color: Theme.secondaryText }
        Label { text: area.ready ? area.compress.run.timeTaken : ""; font.bold: true }
    }
}
