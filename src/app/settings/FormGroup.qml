import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// One group of a settings form: an optional heading, then its rows on a rounded surface.
ColumnLayout {
    id: group
    property string title: ""
    default property alias rows: body.data

    Layout.fillWidth: true
    spacing: 4

    Label {
        visible: group.title !== ""
        text: group.title
        font.bold: true
        color: Theme.secondaryText
        Layout.leftMargin: 4
    }
    // A frame keeps its size to its rows' as they wrap and unwrap: a rectangle sized from
    // their implicit height once was left behind by a late change and squeezed them together.
    Frame {
        Layout.fillWidth: true
        topPadding: Theme.spacing
        bottomPadding: Theme.spacing
        leftPadding: 12
        rightPadding: 12
        background: Rectangle {
            radius: Theme.radius
            color: Theme.surface
            border.color: Theme.separator
        }

        contentItem: ColumnLayout {
            id: body
            spacing: Theme.spacing
        }
    }
}
