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
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 2 * Theme.spacing
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.separator

        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: Theme.spacing
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: Theme.spacing
        }
    }
}
