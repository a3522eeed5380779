import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A name on the left and, on the right, a link that opens an address.
RowLayout {
    id: row
    property string text: ""
    property string linkText: ""
    signal opened()

    Layout.fillWidth: true
    Label {
        text: row.text
    }
    // The address takes the rest of the row, flush right, and breaks where it must rather
    // than run over the name.
    AbstractButton {
        id: link
        Layout.fillWidth: true
        text: row.linkText + "  ↗"
        Accessible.name: row.text
        hoverEnabled: true
        contentItem: Label {
            text: link.text
            color: link.palette.link // the desktop's link colour, readable on its window
            font.underline: link.hovered
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.WrapAnywhere
        }
        onClicked: row.opened()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
