import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A labelled pop-up menu; `activated` reports the user's choice by index.
ColumnLayout {
    id: row
    property string text: ""
    property string note: ""
    property var choices: []
    property int currentIndex: 0
    default property alias extra: trailing.data
    signal activated(int index)

    Layout.fillWidth: true
    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: row.text
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        ComboBox {
            model: row.choices
            currentIndex: row.currentIndex
            Accessible.name: row.text
            // Wide enough for its longest choice in the font in use.
            implicitContentWidthPolicy: ComboBox.WidestText
            Layout.preferredWidth: Math.max(200, implicitWidth)
            onActivated: function(index) {
                row.activated(index)
                currentIndex = Qt.binding(function() { return row.currentIndex })
            }
        }
        RowLayout { id: trailing; visible: children.length > 0 }
    }
    FormNote { text: row.note }
}
