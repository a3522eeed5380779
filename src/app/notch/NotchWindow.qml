import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The progress panel at the top of the screen. Everything it shows and does comes from the
// view-model; here it is only drawn and animated.
Window {
    id: window
    required property NotchViewModel notch

    // The count in the title lets assistive tools and tests read it.
    title: "Ovalith " + window.notch.title
    width: 354
    height: 100
    color: "transparent"

    readonly property color face: "#181818"
    readonly property color ink: "#f2f2f2"
    readonly property color dimInk: "#a6a6a6"
    readonly property color done: "#34c759"

    Item {
        id: panel
        width: window.width
        height: window.height
        opacity: window.notch.alpha
        scale: window.notch.scale
        transformOrigin: Item.Top
        transform: Translate {
            y: -window.notch.offset
            Behavior on y { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        }
        Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }

        Rectangle {
            id: body
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            width: window.notch.isMinimized ? window.notch.minimizedSize.width : parent.width
            height: window.notch.isMinimized ? window.notch.minimizedSize.height : parent.height
            radius: 18
            color: window.face
            // Read by assistive tools as one panel named by its count.
            Accessible.role: Accessible.Pane
            Accessible.name: window.title
            Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
            Behavior on height { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }

            MouseArea {
                anchors.fill: parent
                Accessible.role: Accessible.Button
                Accessible.name: window.notch.isMinimized ? qsTr("Restore") : qsTr("Show results")
                onClicked: window.notch.isMinimized ? window.notch.restore() : window.notch.click()
            }

            // Minimised: the count only.
            Label {
                anchors.centerIn: parent
                visible: window.notch.isMinimized
                text: window.notch.title
                color: window.ink
            }

            // Compact: the number of files and the percentage, or the mark once done.
            RowLayout {
                anchors.fill: parent
                anchors.margins: 14
                visible: !window.notch.isMinimized && window.notch.compact
                spacing: 8
                Label {
                    text: window.notch.fileCountText
                    color: window.ink
                    font.pixelSize: 16
                    Layout.fillWidth: true
                }
                Label {
                    text: window.notch.isRunning ? window.notch.percentText : "\u2714"
                    color: window.notch.isRunning ? window.ink : window.done
                    font.pixelSize: 16
                }
                // Stops the run, as the expanded panel's close button does.
                ToolButton {
                    visible: window.notch.isRunning
                    text: "\u2715"
                    Accessible.name: qsTr("Stop")
                    palette.buttonText: window.dimInk
                    onClicked: window.notch.close()
                }
            }

            // Expanded: the count, the file or where the results went, and the progress.
            ColumnLayout {
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 12
                visible: !window.notch.isMinimized && !window.notch.compact
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: window.notch.title
                        color: window.ink
                        font.pixelSize: 16
                        font.bold: true
                        Layout.fillWidth: true
                    }
                    ToolButton {
                        text: "\u2303"
                        Accessible.name: qsTr("Minimise")
                        palette.buttonText: window.dimInk
                        onClicked: window.notch.minimize()
                    }
                    ToolButton {
                        text: "\u2715"
                        Accessible.name: qsTr("Close")
                        palette.buttonText: window.dimInk
                        onClicked: window.notch.close()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        text: window.notch.subtitle
                        color: window.dimInk
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                    }
                    Label {
                        visible: !window.notch.isRunning
                        text: "\u2714"
                        color: window.done
                        font.pixelSize: 16
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    visible: window.notch.isRunning
                    from: 0
                    to: 1
                    value: window.notch.progress
                    indeterminate: window.notch.progressIndeterminate
                }
            }
        }
    }
}
