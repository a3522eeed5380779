pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

ApplicationWindow {
    id: window
    required property ShellModel shell
    required property HistoryViewModel history
    required property AppActions actions

    title: qsTr("Compression history")
    width: 560
    height: 480
    minimumWidth: 400
    // The header's lines and a row or two, in the font in use.
    minimumHeight: Math.max(240, Math.ceil(14 * Theme.em))
    color: Theme.window

    AppShortcuts { shell: window.shell; actions: window.actions }

    // Nothing recorded yet.
    ColumnLayout {
        anchors.centerIn: parent
        visible: window.history.isEmpty
        spacing: Theme.spacing

        DocumentSymbol { Layout.alignment: Qt.AlignHCenter }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: window.width - 2 * Theme.padding
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No files has been compressed")
            font.bold: true
            font.pixelSize: 17
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: window.width - 2 * Theme.padding
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Your compression history will appear here.")
            color: Theme.secondaryText
        }
        Switch {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Keep compression history")
            Accessible.name: text
            checked: window.history.keepHistory
            onToggled: window.history.keepHistory = checked
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !window.history.isEmpty
        spacing: Theme.spacing

        // The totals and the switch side by side where they fit, the switch under them
        // otherwise (a narrow window, a large font).
        GridLayout {
            id: header
            readonly property real sideBySide: totals.implicitWidth + keep.implicitWidth + columnSpacing
            Layout.fillWidth: true
            Layout.leftMargin: Theme.padding
            Layout.rightMargin: Theme.padding
            Layout.topMargin: Theme.padding
            columns: width >= sideBySide ? 2 : 1
            columnSpacing: Theme.padding
            rowSpacing: Theme.spacing

            ColumnLayout {
                id: totals
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                spacing: 4
                Label { text: window.history.totalCompressedText; font.bold: true }
                Label { text: window.history.totalReducedText; font.bold: true }
            }
            ColumnLayout {
                id: keep
                readonly property int side: header.columns === 2 ? Qt.AlignRight : Qt.AlignLeft
                Layout.alignment: keep.side | Qt.AlignTop
                spacing: 2
                Switch {
                    Layout.alignment: keep.side
                    text: qsTr("Keep compression history")
                    Accessible.name: text
                    checked: window.history.keepHistory
                    onToggled: window.history.keepHistory = checked
                }
                Label {
                    Layout.alignment: keep.side
                    text: qsTr("Disable this will also clear the compression history")
                    color: Theme.secondaryText
                    font.pixelSize: 11
                }
            }
        }

        // The note goes under the caption when the two do not fit on one line.
        Flow {
            id: caption
            Layout.fillWidth: true
            Layout.leftMargin: Theme.padding
            Layout.rightMargin: Theme.padding
            spacing: 4
            Label { text: qsTr("Latest compression:"); color: Theme.secondaryText }
            Label {
                // Wraps when even a line of its own is too narrow for it.
                width: Math.min(implicitWidth, caption.width)
                wrapMode: Text.WordWrap
                text: qsTr("Data is stored locally on your device.")
                color: Theme.secondaryText
                font.italic: true
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

        ListView {
            id: list
            objectName: "historyList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: window.history.rows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.name: qsTr("Latest compression:")
            Accessible.role: Accessible.List

            delegate: MouseArea {
                id: row
                required property int index
                required property string name
                required property string reduced
                required property string sizes

                width: ListView.view.width
                height: line.implicitHeight + 8
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.ListItem
                Accessible.name: row.name + " • " + row.reduced + " " + row.sizes
                onClicked: window.history.openRow(row.index)

                // One line where it fits; the sizes go to a second line otherwise, and only a
                // name too long for a line of its own is shortened.
                Flow {
                    id: line
                    x: Theme.padding
                    y: 4
                    width: row.width - 2 * Theme.padding
                    spacing: 6
                    Row {
                        spacing: 6
                        Label {
                            text: row.name
                            elide: Text.ElideMiddle
                            width: Math.min(implicitWidth, line.width - 6 - bullet.implicitWidth)
                        }
                        Label { id: bullet; text: "•" }
                    }
                    Label { text: row.reduced; color: Theme.secondaryText }
                    Label { text: row.sizes; color: Theme.secondaryText }
                }
            }
        }
    }
}
