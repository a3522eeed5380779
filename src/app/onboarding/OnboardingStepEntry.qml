import QtQuick
import QtQuick.Controls
import Ovalith

// One entry of the onboarding's step indicator: its symbol and title, dimmed for later steps.
Rectangle {
    id: entry
    property string title: ""
    property int number: 1
    property bool completed: false
    property bool secondary: false

    readonly property color foreground: entry.secondary ? Theme.secondaryText : Theme.text
    property bool isHover: hover.hovered

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 16
    radius: 12
    color: entry.isHover ? Qt.rgba(Theme.secondaryText.r, Theme.secondaryText.g,
                                   Theme.secondaryText.b, 0.1)
                         : "transparent"
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.StaticText
    Accessible.name: entry.title

    HoverHandler { id: hover }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        // The step's symbol: a check mark once completed, its number before.
        Rectangle {
            width: 20
            height: 20
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: entry.completed ? "#34c759"
                                   : Qt.rgba(entry.foreground.r, entry.foreground.g,
                                             entry.foreground.b, 0.25)
            Behavior on color { ColorAnimation { duration: 250 } }
            Text {
                anchors.centerIn: parent
                text: entry.completed ? "✓" : String(entry.number)
                color: entry.completed ? "white" : entry.foreground
                font.pixelSize: 12
                font.bold: true
            }
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.title
            color: entry.foreground
        }
    }
}
