import QtQuick
import QtQuick.Controls
import Ovalith

// The drop target at the top of the screen while files are dragged. What it says, how it moves
// and what a drop does come from the drop zone.
Window {
    id: window
    required property DropZoneManager dropZone

    title: qsTr("Drop zone")
    width: 260
    height: 50
    color: "transparent"

    Rectangle {
        id: target
        width: window.width
        height: window.height
        radius: 16
        color: area.containsDrag ? "#2a2a2a" : "#181818"
        border.color: area.containsDrag ? "#0a84ff" : "#3a3a3a"
        border.width: 2
        Accessible.role: Accessible.Pane
        Accessible.name: window.dropZone.text
        opacity: window.dropZone.alpha
        scale: window.dropZone.scale
        transformOrigin: Item.Top
        transform: Translate {
            y: -window.dropZone.offset
            Behavior on y { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        }
        Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }

        Label {
            anchors.centerIn: parent
            text: window.dropZone.text
            color: "#f2f2f2"
        }

        DropArea {
            id: area
            anchors.fill: parent
            onEntered: (drag) => drag.accept(Qt.CopyAction)
            onDropped: (drop) => {
                window.dropZone.drop(drop.urls)
                drop.accept(Qt.CopyAction)
            }
        }
    }
}
