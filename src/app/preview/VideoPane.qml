import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Ovalith

// A video in the detail sheet, played by Qt Multimedia inside the part the trim keeps. When
// the player cannot play it (no backend, no decoder) it tells the view-model, which switches
// the sheet to decoded frames. The player (and with it the media backend) exists only while
// there is a file to play.
ColumnLayout {
    id: pane
    objectName: "videoPane"
    property TrimViewModel trim: null
    readonly property bool hasFile: pane.trim !== null && pane.trim.path !== ""
    // The screen is made only while there is a file; its player is reached through it.
    readonly property MediaPlayer player: screen.item !== null ? screen.item.player : null // qmllint disable type
    readonly property bool playing: pane.player !== null
                                    && pane.player.playbackState === MediaPlayer.PlayingState
    // Until the player has gone to the start of a stored range (it moves when it first
    // plays or pauses), that start is where it is. (qmllint 6.4 knows no qint64 property type,
    // the player's position.)
    readonly property real positionSeconds: pane.player === null ? 0
        : pane.player.position > 0 || pane.trim.trimming ? pane.player.position / 1000 // qmllint disable type
        : pane.trim.playStart

    spacing: Theme.spacing

    function seek(seconds) {
        if (pane.trim !== null && pane.player !== null)
            pane.player.setPosition(Math.round(pane.trim.playbackPosition(seconds) * 1000))
    }
    function scrub(seconds) {
        if (pane.player === null)
            return
        pane.player.pause()
        pane.player.setPosition(Math.round(seconds * 1000))
    }

    Connections {
        target: pane.trim
        function onRangeChanged() { pane.seek(pane.trim.playStart) }
        function onTrimmingChanged() {
            if (!pane.trim.trimming)
                pane.seek(pane.trim.playStart)
        }
    }

    Loader {
        id: screen
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: pane.hasFile
        // Qt 6.4's Loader makes a bound component in a context of its own and refuses it, so this
        // file is not bound and qmllint cannot see that the Loader's components reach this file's ids.
        // qmllint disable unqualified
        sourceComponent: Item {
            id: screenItem
            property alias player: player
            property bool pictureSeen: false

            MediaPlayer {
                id: player
                source: pane.trim.fileUrl
                videoOutput: output
                onErrorOccurred: pane.trim.playerFailed()
                // The sound device is opened only for a file with sound.
                onHasAudioChanged: {
                    if (player.hasAudio && player.audioOutput === null)
                        player.audioOutput = sound.createObject(player)
                }
                onMediaStatusChanged: {
                    if (player.mediaStatus === MediaPlayer.InvalidMedia)
                        pane.trim.playerFailed()
                    else if (player.mediaStatus === MediaPlayer.LoadedMedia)
                        pane.seek(pane.trim.playStart)
                }
                onPositionChanged: {
                    if (!pane.trim.trimming && player.playbackState === MediaPlayer.PlayingState
                            && pane.trim.pastPlayEnd(player.position / 1000)) { // qmllint disable type
                        player.pause()
                        pane.seek(pane.trim.playStart)
                    }
                }
                Component.onCompleted: if (!pane.trim.playerAvailable(player)) pane.trim.playerFailed()
            }
            Component {
                id: sound
                AudioOutput {}
            }
            // A player that never gets the file loaded has a backend that does not answer.
            Timer {
                interval: 5000
                running: player.mediaStatus === MediaPlayer.NoMedia
                         || player.mediaStatus === MediaPlayer.LoadingMedia
                onTriggered: pane.trim.playerFailed()
            }
            VideoOutput {
                id: output
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectFit
            }
            Connections {
                target: output.videoSink
                function onVideoFrameChanged() { screenItem.pictureSeen = true }
            }
            // A player that plays without ever handing over a picture reports no error either:
            // the decoded frames take over.
            Timer {
                interval: 3000
                running: !screenItem.pictureSeen && player.playbackState === MediaPlayer.PlayingState
                onTriggered: pane.trim.playerFailed()
            }
        }
        // qmllint enable unqualified
    }

    RowLayout {
        Layout.fillWidth: true
        visible: pane.hasFile && !pane.trim.trimming
        spacing: Theme.spacing
        NiceButton {
            text: pane.playing ? qsTr("Pause") : qsTr("Play")
            onClicked: {
                if (pane.playing) {
                    pane.player.pause()
                } else if (pane.player !== null) {
                    if (pane.trim.pastPlayEnd(pane.positionSeconds)
                            || pane.positionSeconds < pane.trim.playStart)
                        pane.seek(pane.trim.playStart)
                    pane.player.play()
                }
            }
        }
        Slider {
            Layout.fillWidth: true
            from: pane.hasFile ? pane.trim.playStart : 0
            to: pane.hasFile ? Math.max(pane.trim.playEnd, from + 0.001) : 1
            value: pane.positionSeconds
            onMoved: pane.seek(value)
            Accessible.name: qsTr("Position")
        }
        Label {
            text: pane.hasFile ? pane.trim.timeText(pane.positionSeconds) : ""
        }
    }

    TrimBar {
        Layout.fillWidth: true
        trim: pane.trim
        onScrubbed: function(seconds) { pane.scrub(seconds) }
    }
}
