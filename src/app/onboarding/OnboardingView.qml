import QtQuick
import QtQuick.Controls
import Ovalith

// Shown while onboarding is due.
FocusScope {
    Label {
        anchors.centerIn: parent
        text: "Welcome to Ovalith"
        font.pixelSize: 20
    }
}
