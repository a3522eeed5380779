import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

ApplicationWindow {
    id: window
    required property QtObject shell
    required property QtObject history
    required property QtObject actions

    title: "Settings"
    width: 520
    height: 380
    minimumWidth: 420
    minimumHeight: 300
    color: Theme.window

    AppShortcuts { shell: window.shell; actions: window.actions }

    Label {
        anchors.centerIn: parent
        text: "Settings will appear here."
        color: Theme.secondaryText
    }
}
