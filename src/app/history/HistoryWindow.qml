import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

ApplicationWindow {
    id: window
    required property QtObject shell
    required property QtObject history
    required property QtObject actions

    title: "Compression history"
    width: 560
    height: 480
    minimumWidth: 400
    minimumHeight: 200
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
            text: "No files has been compressed"
            font.bold: true
            font.pixelSize: 17
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Your compression history will appear here."
            color: Theme.secondaryText
        }
        Switch {
            Layout.alignment: Qt.AlignHCenter
            text: "Keep compression history"
            Accessible.name: text
            checked: window.history.keepHistory
            onToggled: window.history.keepHistory = checked
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !window.history.isEmpty
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.padding
            Layout.rightMargin: Theme.padding
            Layout.topMargin: Theme.padding
            spacing: Theme.padding

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label { text: window.history.totalCompressedText; font.bold: true }
                Label { text: window.history.totalReducedText; font.bold: true }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignRight | Qt.AlignTop
                spacing: 2
                Switch {
                    Layout.alignment: Qt.AlignRight
                    text: "Keep compression history"
                    Accessible.name: text
                    checked: window.history.keepHistory
                    onToggled: window.history.keepHistory = checked
                }
                Label {
                    Layout.alignment: Qt.AlignRight
                    text: "Disable this will also clear the compression history"
                    color: Theme.secondaryText
                    font.pixelSize: 11
                }
            }
        }

        Row {
            Layout.leftMargin: Theme.padding
            Layout.rightMargin: Theme.padding
            spacing: 4
            Label { text: "Latest compression:"; color: Theme.secondaryText }
            Label { text: "Data is stored locally on your device."; color: Theme.secondaryText; font.italic: true }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }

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
            Accessible.name: "Latest compression:"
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

                Row {
                    id: line
                    x: Theme.padding
                    y: 4
                    width: row.width - 2 * Theme.padding
                    spacing: 6
                    Label {
                        text: row.name
                        elide: Text.ElideMiddle
                        width: Math.min(implicitWidth, line.width - rest.implicitWidth - 2 * line.spacing - bullet.implicitWidth)
                    }
                    Label { id: bullet; text: "•" }
                    Row {
                        id: rest
                        spacing: 6
                        Label { text: row.reduced; color: Theme.secondaryText }
                        Label { text: row.sizes; color: Theme.secondaryText }
                    }
                }
            }
        }
    }
}
