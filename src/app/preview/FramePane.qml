import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A video in the detail sheet shown as frames decoded in process, for when the player cannot
// play it: a frame for each position, stepped through while "Play" is on.
ColumnLayout {
    id: pane
    property TrimViewModel trim: null
    readonly property bool hasFile: pane.trim !== null && pane.trim.path !== ""
    property real position: 0

    spacing: Theme.spacing

    Connections {
        target: pane.trim
        function onRangeChanged() { pane.position = pane.trim.playStart }
        function onPathChanged() { pane.position = pane.trim.playStart }
        function onTrimmingChanged() { pane.position = pane.trim.playbackPosition(pane.position) }
    }
    Component.onCompleted: if (pane.hasFile) pane.position = pane.trim.playStart

    Timer {
        id: stepper
        interval: 250
        repeat: true
        onTriggered: {
            pane.position = pane.trim.nextFrameTime(pane.position)
            if (pane.trim.pastPlayEnd(pane.position))
                stepper.stop()
        }
    }

    // Two images take turns: the next frame is decoded in the hidden one while the shown one
    // stays, so stepping through the clip never blanks the picture.
    Item {
        id: frameArea
        Layout.fillWidth: true
        Layout.fillHeight: true
        readonly property string wanted: pane.hasFile && width > 0 && height > 0
                                         ? pane.trim.frameSource(pane.position) : ""
        property bool showsFirst: true
        readonly property Image shown: frameArea.showsFirst ? first : second
        readonly property Image next: frameArea.showsFirst ? second : first
        onWantedChanged: {
            if (frameArea.wanted === "") {
                first.source = ""
                second.source = ""
            } else if (String(frameArea.shown.source) !== frameArea.wanted) {
                frameArea.next.source = frameArea.wanted
            }
        }
        function taken(image) {
            if (image === frameArea.next && image.status === Image.Ready
                    && image.source.toString() === frameArea.wanted)
                frameArea.showsFirst = !frameArea.showsFirst
        }

        Image {
            id: first
            objectName: frameArea.showsFirst ? "frame" : "nextFrame"
            anchors.fill: parent
            visible: frameArea.showsFirst
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            sourceSize: Qt.size(Math.max(1, Math.round(width)), Math.max(1, Math.round(height))) // qmllint disable type
            onStatusChanged: frameArea.taken(first)
        }
        Image {
            id: second
            objectName: frameArea.showsFirst ? "nextFrame" : "frame"
            anchors.fill: parent
            visible: !frameArea.showsFirst
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            sourceSize: Qt.size(Math.max(1, Math.round(width)), Math.max(1, Math.round(height))) // qmllint disable type
            onStatusChanged: frameArea.taken(second)
        }
        Label {
            anchors.centerIn: parent
            visible: frameArea.next.status === Image.Error || (pane.trim !== null && pane.trim.unreadable)
            text: qsTr("Unable to load file")
            color: Theme.secondaryText
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: pane.hasFile && !pane.trim.trimming
        spacing: Theme.spacing
        NiceButton {
            text: stepper.running ? qsTr("Pause") : qsTr("Play")
            onClicked: {
                if (stepper.running) {
                    stepper.stop()
                } else {
                    if (pane.trim.pastPlayEnd(pane.position))
                        pane.position = pane.trim.playStart
                    stepper.start()
                }
            }
        }
        Slider {
            Layout.fillWidth: true
            from: pane.hasFile ? pane.trim.playStart : 0
            to: pane.hasFile ? Math.max(pane.trim.playEnd, from + 0.001) : 1
            value: pane.position
            onMoved: pane.position = pane.trim.playbackPosition(value)
            Accessible.name: qsTr("Position")
        }
        Label {
            text: pane.hasFile ? pane.trim.timeText(pane.position) : ""
        }
    }

    TrimBar {
        Layout.fillWidth: true
        trim: pane.trim
        onScrubbed: function(seconds) {
            stepper.stop()
            pane.position = seconds
        }
    }
}
