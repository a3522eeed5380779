pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Ovalith

// The settings window's Monitoring section: the watched folders, "Add folder", and each
// folder's editor in a popover.
Item {
    id: screen
    property MonitoringViewModel monitoring: null
    readonly property bool ready: screen.monitoring !== null

    implicitWidth: 460
    implicitHeight: 420

    Component.onCompleted: if (screen.ready) screen.monitoring.reload()
    onVisibleChanged: if (screen.visible && screen.ready) screen.monitoring.reload()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.padding
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: qsTr("Add a folder to start monitoring")
            }
            NiceButton {
                text: qsTr("Add folder")
                enabled: screen.ready
                onClicked: addChooser.open()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radius
            color: Theme.surface
            border.color: Theme.separator

            ListView {
                id: folders
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: screen.ready ? screen.monitoring.rows : []
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    width: folders.width
                    height: 44
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.padding
                        anchors.rightMargin: Theme.spacing
                        spacing: Theme.spacing
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.folder
                            elide: Text.ElideMiddle
                        }
                        NiceButton {
                            id: settingsButton
                            text: qsTr("Settings")
                            onClicked: screen.monitoring.toggleEditor(row.modelData.id)
                        }
                        NiceButton {
                            text: qsTr("Remove")
                            onClicked: screen.monitoring.remove(row.modelData.id)
                        }
                    }
                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: Theme.separator
                    }
                }
            }
        }
    }

    Connections {
        target: screen.monitoring
        function onEditorChanged() {
            if (screen.monitoring.editor)
                editorPopup.open()
            else
                editorPopup.close()
        }
    }

    Popup {
        id: editorPopup
        objectName: "editorPopover"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        // As wide as the form asks (a larger font's texts), within the window.
        width: parent ? Math.min(Math.max(420, editorForm.implicitWidth + 2 * padding),
                                 parent.width - 20) : 420
        height: parent ? Math.min(editorForm.implicitHeight + 2 * padding, parent.height - 20) : 400
        padding: Theme.padding
        modal: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: if (screen.ready) screen.monitoring.closeEditor()
        ScrollView {
            anchors.fill: parent
            contentWidth: availableWidth
            MonitoringEditor {
                id: editorForm
                width: parent ? parent.width : 0
                editor: screen.ready ? screen.monitoring.editor : null
            }
        }
    }

    FolderDialog {
        id: addChooser
        title: qsTr("Add folder")
        onAccepted: screen.monitoring.addFolder(String(addChooser.selectedFolder))
    }
}
