import QtQuick
import QtQuick.Controls
import Ovalith

// The application's button: rounded, filled with the accent colour when it is the main action.
Button {
    id: control
    property bool prominent: false

    Accessible.name: text
    padding: 8
    leftPadding: 16
    rightPadding: 16
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.prominent ? Theme.accentText : Theme.text
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 88
        implicitHeight: 32
        radius: Theme.radius
        color: control.prominent ? Theme.accent : Theme.surface
        border.color: control.visualFocus ? Theme.accent : Theme.separator
        opacity: control.down ? 0.8 : (control.hovered ? 0.92 : 1)
    }
}
