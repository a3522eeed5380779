import QtQuick
import QtQuick.Controls
import Ovalith

// The settings window's Monitoring section: the watched folders and their editor.
Item {
    Label {
        anchors.centerIn: parent
        text: "Watched folders will appear here."
        color: Theme.secondaryText
    }
}
