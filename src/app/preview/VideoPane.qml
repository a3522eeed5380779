import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Ovalith

// A video in the detail sheet, played by Qt Multimedia inside the part the trim keeps. When
// the player cannot play it (no backend, no decoder) it tells the view-model, which switches
// the sheet to decoded frames.
ColumnLayout {
    id: pane
    property QtObject trim: null
    readonly property bool hasFile: pane.trim !== null && pane.trim.path !== ""
    readonly property real positionSeconds: player.position / 1000

    spacing: Theme.spacing

    function seek(seconds) {
        if (pane.trim !== null)
            player.setPosition(Math.round(pane.trim.playbackPosition(seconds) * 1000))
    }
    function scrub(seconds) {
        player.pause()
        player.setPosition(Math.round(seconds * 1000))
    }

    MediaPlayer {
        id: player
        source: pane.hasFile ? pane.trim.fileUrl : ""
        videoOutput: output
        onErrorOccurred: if (pane.trim !== null) pane.trim.playerFailed()
        // The sound device is opened only for a file with sound.
        onHasAudioChanged: {
            if (player.hasAudio && player.audioOutput === null)
                player.audioOutput = sound.createObject(pane)
        }
        onMediaStatusChanged: {
            if (pane.trim === null)
                return
            if (player.mediaStatus === MediaPlayer.InvalidMedia)
                pane.trim.playerFailed()
            else if (player.mediaStatus === MediaPlayer.LoadedMedia)
                pane.seek(pane.trim.playStart)
        }
        onPositionChanged: {
            if (pane.trim !== null && !pane.trim.trimming
                    && player.playbackState === MediaPlayer.PlayingState
                    && pane.trim.pastPlayEnd(player.position / 1000)) {
                player.pause()
                pane.seek(pane.trim.playStart)
            }
        }
    }

    Component {
        id: sound
        AudioOutput {}
    }

    // A player that never gets the file loaded has no working backend.
    Timer {
        interval: 5000
        running: pane.hasFile && (player.mediaStatus === MediaPlayer.NoMedia
                                  || player.mediaStatus === MediaPlayer.LoadingMedia)
        onTriggered: pane.trim.playerFailed()
    }

    Connections {
        target: pane.trim
        function onRangeChanged() { pane.seek(pane.trim.playStart) }
        function onTrimmingChanged() {
            if (!pane.trim.trimming)
                pane.seek(pane.trim.playStart)
        }
    }

    VideoOutput {
        id: output
        Layout.fillWidth: true
        Layout.fillHeight: true
        fillMode: VideoOutput.PreserveAspectFit
    }

    RowLayout {
        Layout.fillWidth: true
        visible: pane.hasFile && !pane.trim.trimming
        spacing: Theme.spacing
        NiceButton {
            text: player.playbackState === MediaPlayer.PlayingState ? "Pause" : "Play"
            onClicked: {
                if (player.playbackState === MediaPlayer.PlayingState) {
                    player.pause()
                } else {
                    if (pane.trim.pastPlayEnd(pane.positionSeconds)
                            || pane.positionSeconds < pane.trim.playStart)
                        pane.seek(pane.trim.playStart)
                    player.play()
                }
            }
        }
        Slider {
            Layout.fillWidth: true
            from: pane.hasFile ? pane.trim.playStart : 0
            to: pane.hasFile ? Math.max(pane.trim.playEnd, from + 0.001) : 1
            value: pane.positionSeconds
            onMoved: pane.seek(value)
            Accessible.name: "Position"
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
