import QtQuick
import QtQuick.Controls
import Ovalith

// The compress view. It takes the focus when shown and handles Ctrl+V itself.
FocusScope {
    id: view
    property QtObject actions

    Keys.onShortcutOverride: function(event) {
        event.accepted = view.actions !== null && event.key === Qt.Key_V
                         && event.modifiers === Qt.ControlModifier
    }
    Keys.onPressed: function(event) {
        event.accepted = view.actions !== null && view.actions.pasteKey(event.key, event.modifiers)
    }

    Label {
        anchors.centerIn: parent
        text: "Drop videos, images or GIFs here"
        color: Theme.secondaryText
    }
}
