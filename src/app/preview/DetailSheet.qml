import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The detail sheet of one input, opened from its grid cell: the picture (a GIF moving), or a
// player for a video with "Trim video". Trim ranges are kept by `trimRanges` (trimRange and
// setTrimRange); without it a video plays but cannot be trimmed.
Popup {
    id: sheet
    property QtObject trimRanges: null
    property string path: ""
    property bool isVideo: false
    readonly property bool isGif: sheet.path.toLowerCase().endsWith(".gif")

    function openFor(filePath, video) {
        // The model first: it decides between player and frames before either is made.
        trimModel.load(video ? filePath : "")
        sheet.path = filePath
        sheet.isVideo = video
        sheet.open()
    }

    // A file URL with every path segment percent-encoded, so "#", "?" and "%" stay in the name.
    function fileUrl(filePath) {
        return "file://" + filePath.split("/").map(encodeURIComponent).join("/")
    }

    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: parent ? Math.max(320, parent.width - 2 * Theme.padding) : 560
    height: parent ? Math.max(240, parent.height - 2 * Theme.padding) : 420
    modal: true
    focus: true
    padding: Theme.padding
    onClosed: {
        sheet.path = ""
        trimModel.load("")
    }

    TrimViewModel {
        id: trimModel
        compress: sheet.trimRanges
    }

    background: Rectangle {
        color: Theme.window
        radius: Theme.radius
        border.color: Theme.separator
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            Label {
                Layout.fillWidth: true
                text: sheet.path.substring(sheet.path.lastIndexOf("/") + 1)
                font.bold: true
                elide: Text.ElideMiddle
            }
            NiceButton {
                text: qsTr("Close")
                onClicked: sheet.close()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                anchors.fill: parent
                active: sheet.path !== "" && !sheet.isVideo
                sourceComponent: picture
            }
            // The player comes from a file of its own, so a system without Qt Multimedia's
            // QML module still gets the frames.
            Loader {
                id: player
                anchors.fill: parent
                source: sheet.path !== "" && sheet.isVideo && !trimModel.showsFrames
                        ? "VideoPane.qml" : ""
                onStatusChanged: if (status === Loader.Error) trimModel.playerFailed()
                onLoaded: player.item.trim = trimModel
            }
            Loader {
                anchors.fill: parent
                active: sheet.path !== "" && sheet.isVideo && trimModel.showsFrames
                sourceComponent: frames
            }
        }
    }

    // Qt 6.4's Loader makes a bound component in a context of its own and refuses it, so this
    // file is not bound and qmllint cannot see that the Loader's components reach this file's ids.
    // qmllint disable unqualified
    Component {
        id: picture
        Item {
            Image {
                id: still
                objectName: "picture"
                anchors.fill: parent
                visible: !sheet.isGif
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize: Qt.size(Math.max(1, Math.round(width)), Math.max(1, Math.round(height))) // qmllint disable type
                source: !sheet.isGif && width > 0 && height > 0
                        ? "image://thumbnail/" + encodeURIComponent(sheet.path) : ""
            }
            AnimatedImage {
                id: moving
                objectName: "moving"
                anchors.fill: parent
                visible: sheet.isGif
                fillMode: Image.PreserveAspectFit
                source: sheet.isGif ? sheet.fileUrl(sheet.path) : ""
            }
            Label {
                anchors.centerIn: parent
                // The thumbnail provider answers a file with no picture with an empty one.
                visible: still.status === Image.Error || moving.status === Image.Error
                         || (still.visible && still.status === Image.Ready && still.implicitWidth === 0)
                text: qsTr("Unable to load file")
                color: Theme.secondaryText
            }
        }
    }

    Component {
        id: frames
        FramePane {
            objectName: "framePane"
            trim: trimModel
        }
    }
    // qmllint enable unqualified
}
