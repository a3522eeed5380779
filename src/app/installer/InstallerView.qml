import QtQuick
import QtQuick.Controls
import Ovalith

// Shown while tools are missing.
FocusScope {
    Label {
        anchors.centerIn: parent
        text: "Ovalith needs ffmpeg, pngquant and its GIF encoder."
    }
}
