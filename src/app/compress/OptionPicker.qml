import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// One labelled menu of the option panel, bound to one option of the compress view.
RowLayout {
    id: picker
    property ChoiceOption option: null
    property bool pickerEnabled: true

    spacing: Theme.spacing

    Label {
        text: picker.option !== null ? picker.option.label : ""
        // Never cut: the menu gives way instead, down to a width its values fit in.
        Layout.preferredWidth: Math.max(7 * Theme.em, implicitWidth)
        Layout.minimumWidth: implicitWidth
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        Layout.minimumWidth: 9 * Theme.em
        Accessible.name: picker.option !== null ? picker.option.label : ""
        enabled: picker.pickerEnabled
        model: picker.option !== null ? picker.option.choices : []
        currentIndex: picker.option !== null ? picker.option.index : -1
        onActivated: function(index) {
            picker.option.index = index
            // The choice may be overruled (or cause others to change): show what is stored.
            box.currentIndex = Qt.binding(function() {
                return picker.option !== null ? picker.option.index : -1
            })
        }
    }
}
