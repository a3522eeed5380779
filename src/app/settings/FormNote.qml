import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The small explanation under a control.
Label {
    Layout.fillWidth: true
    visible: text !== ""
    wrapMode: Text.Wrap
    font.pointSize: Math.max(7, Qt.application.font.pointSize - 1) // qmllint disable type
    color: Theme.secondaryText
}
