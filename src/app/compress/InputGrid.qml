pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The inputs: a header with "Clear" and "Change", then one cell per file, or the thumbnail
// limit's texts when there are too many files to show.
ColumnLayout {
    id: grid
    property CompressViewModel compress
    readonly property bool ready: grid.compress !== null
    signal detailsRequested(string path, bool isVideo)
    // The narrowest the grid can be: its header, count and buttons, whole.
    readonly property real minimumWidth: header.implicitWidth

    spacing: Theme.spacing

    RowLayout {
        id: header
        Layout.fillWidth: true
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            Layout.minimumWidth: implicitWidth // the count is never cut off
            text: grid.ready ? grid.compress.inputHeader : ""
            font.bold: true
        }
        NiceButton {
            text: qsTr("Clear")
            enabled: grid.ready && !grid.compress.run.isRunning
            onClicked: grid.compress.clear()
        }
        NiceButton {
            text: qsTr("Change")
            enabled: grid.ready && !grid.compress.run.isRunning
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
            text: qsTr("You can change this settings anytime in Settings → File Management")
            color: Theme.secondaryText
        }
        Item { Layout.fillHeight: true }
    }

    // Reached with Tab: the arrows move between cells, Return (or Space) opens the detail
    // sheet of the current one, Delete removes it.
    // Each running job's own progress, shown in its file's cell.
    RunningJobsModel { id: runningJobs }

    GridView {
        id: cells
        objectName: "inputCells"
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: true
        Accessible.role: Accessible.List
        Accessible.name: grid.ready ? grid.compress.inputHeader : ""
        Keys.onReturnPressed: cells.openCurrent()
        Keys.onEnterPressed: cells.openCurrent()
        Keys.onSpacePressed: cells.openCurrent()
        Keys.onDeletePressed: {
            if (cells.currentItem !== null && !grid.compress.run.isRunning)
                grid.compress.removeInput(grid.compress.inputs.pathAt(cells.currentIndex))
        }
        function openCurrent() {
            if (cells.currentItem === null)
                return
            grid.detailsRequested(grid.compress.inputs.pathAt(cells.currentIndex),
                                  grid.compress.inputs.isVideoAt(cells.currentIndex))
        }
        visible: grid.ready && grid.compress.showsThumbnails
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        readonly property int columns: grid.ready ? grid.compress.columnCount(grid.compress.inputCount, width) : 1
        cellWidth: Math.max(10 + Theme.spacing, Math.floor(width / columns))
        cellHeight: 150
        // Asked afresh (not through `visible`, which may lag behind): a list over the limit never
        // reaches the view, so a drop of thousands of files makes no cells at all.
        model: grid.ready && grid.compress.showsThumbnails ? grid.compress.inputs : null
        delegate: Item {
            id: cell
            required property string path
            required property string name
            required property bool isVideo
            width: cells.cellWidth
            height: cells.cellHeight

            Accessible.role: Accessible.ListItem
            Accessible.name: cell.name

            Rectangle {
                anchors.fill: parent
                anchors.rightMargin: Theme.spacing
                anchors.bottomMargin: Theme.spacing
                radius: Theme.radius
                color: Theme.surface
                // The keyboard's place among the cells.
                border.color: cells.activeFocus && cell.GridView.isCurrentItem ? Theme.accent
                                                                               : Theme.separator
                border.width: cells.activeFocus && cell.GridView.isCurrentItem ? 2 : 1

                MouseArea {
                    anchors.fill: parent
                    onClicked: grid.detailsRequested(cell.path, cell.isVideo)
                }
                Image {
                    id: thumbnail
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: footer.top
                    anchors.margins: 4
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    source: "image://thumbnail/" + encodeURIComponent(cell.path)
                    sourceSize.width: width
                    sourceSize.height: height
                }
                ProgressBar {
                    // Read afresh whenever a running job moves.
                    readonly property bool running: runningJobs.revision >= 0
                                                    && runningJobs.isRunning(cell.path)
                    visible: running
                    anchors.left: thumbnail.left
                    anchors.right: thumbnail.right
                    anchors.bottom: thumbnail.bottom
                    indeterminate: running && !runningJobs.showsProgressOf(cell.path)
                    value: running ? runningJobs.progressOf(cell.path) : 0
                    Accessible.name: cell.name
                }
                // The provider answers a file with no picture with an empty one.
                Label {
                    anchors.centerIn: thumbnail
                    // A longer translation takes a second line rather than running out of the cell.
                    width: thumbnail.width - 8
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    visible: thumbnail.status === Image.Error
                             || (thumbnail.status === Image.Ready && thumbnail.implicitWidth === 0)
                    text: qsTr("Unable to load file")
                    color: Theme.secondaryText
                }
                // The name and "Remove" under the picture, never over it.
                RowLayout {
                    id: footer
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 4
                    anchors.rightMargin: 2
                    anchors.bottomMargin: 2
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: cell.name
                        elide: Text.ElideMiddle
                        font.pixelSize: 11
                    }
                    Label {
                        // The job's status while it runs, where "Remove" stands otherwise.
                        readonly property string status: runningJobs.revision >= 0
                                                         ? runningJobs.statusOf(cell.path) : ""
                        visible: status !== ""
                        text: status
                        font.pixelSize: 11
                        color: Theme.secondaryText
                    }
                    ToolButton {
                        visible: !grid.compress.run.isRunning
                        text: qsTr("Remove")
                        Accessible.name: text
                        font.pixelSize: 11
                        padding: 2
                        enabled: !grid.compress.run.isRunning
                        onClicked: grid.compress.removeInput(cell.path)
                    }
                }
            }
        }
    }
}
