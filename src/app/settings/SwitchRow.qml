import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A labelled switch with an optional note below it. `toggled` reports the user's change; the
// owner stores it, and `checked` follows the stored value.
ColumnLayout {
    id: row
    property string text: ""
    property string note: ""
    property bool checked: false
    property bool switchEnabled: true
    signal toggled(bool on)

    Layout.fillWidth: true
    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: row.text
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            // Level with the switch even when the row is taller than the text.
            verticalAlignment: Text.AlignVCenter
            opacity: row.switchEnabled ? 1 : 0.5
        }
        Switch {
            checked: row.checked
            enabled: row.switchEnabled
            Accessible.name: row.text
            onToggled: {
                row.toggled(checked)
                checked = Qt.binding(function() { return row.checked })
            }
        }
    }
    FormNote { text: row.note }
}
