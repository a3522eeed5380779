import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The inputs: a header with "Clear" and "Change", then one cell per file, or the thumbnail
// limit's texts when there are too many files to show.
ColumnLayout {
    id: grid
    property QtObject compress
    readonly property bool ready: grid.compress !== null
    signal detailsRequested(string path, bool isVideo)

    spacing: Theme.spacing

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            text: grid.ready ? grid.compress.inputHeader : ""
            font.bold: true
        }
        NiceButton {
            text: "Clear"
            enabled: grid.ready && !grid.compress.isRunning
            onClicked: grid.compress.clear()
        }
        NiceButton {
            text: "Change"
            enabled: grid.ready && !grid.compress.isRunning
            onClicked: grid.compress.openFileChooser()
        }
    }

    ColumnLayout {
        visible: grid.ready && !grid.compress.showsThumbnails
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: Theme.spacing / 2
        Item { Layout.fillHeight: true }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: grid.ready ? grid.compress.thumbnailLimitText : ""
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "You can change this settings anytime in Settings → File Management"
            color: Theme.secondaryText
        }
        Item { Layout.fillHeight: true }
    }

    GridView {
        id: cells
        visible: grid.ready && grid.compress.showsThumbnails
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        readonly property int columns: grid.ready ? grid.compress.columnCount(grid.compress.inputCount, width) : 1
        cellWidth: Math.max(10 + Theme.spacing, Math.floor(width / columns))
        cellHeight: 150
        // Asked afresh (not through `visible`, which may lag behind): a list over the limit never
        // reaches the view, so a drop of thousands of files makes no cells at all.
        model: grid.ready && grid.compress.showsThumbnails ? grid.compress.inputFiles : []
        delegate: Item {
            id: cell
            required property var modelData
            width: cells.cellWidth
            height: cells.cellHeight

            Rectangle {
                anchors.fill: parent
                anchors.rightMargin: Theme.spacing
                anchors.bottomMargin: Theme.spacing
                radius: Theme.radius
                color: Theme.surface
                border.color: Theme.separator

                MouseArea {
                    anchors.fill: parent
                    onClicked: grid.detailsRequested(cell.modelData.path, cell.modelData.isVideo)
                }
                Image {
                    id: thumbnail
                    anchors.fill: parent
                    anchors.margins: 4
                    anchors.bottomMargin: 24
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    source: "image://thumbnail/" + encodeURIComponent(cell.modelData.path)
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Label {
                    anchors.centerIn: thumbnail
                    visible: thumbnail.status === Image.Error
                    text: "Unable to load file"
                    color: Theme.secondaryText
                }
                Label {
                    anchors.left: parent.left
                    anchors.right: remove.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 4
                    text: cell.modelData.name
                    elide: Text.ElideMiddle
                    font.pixelSize: 11
                }
                ToolButton {
                    id: remove
                    anchors.right: parent.right
                    anchors.top: parent.top
                    text: "Remove"
                    Accessible.name: text
                    font.pixelSize: 11
                    enabled: !grid.compress.isRunning
                    onClicked: grid.compress.removeInput(cell.modelData.path)
                }
            }
        }
    }
}
