import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// One labelled menu of the option panel, bound to one option of the compress view.
RowLayout {
    id: picker
    property CompressViewModel compress
    property string key
    property string label
    property bool pickerEnabled: true

    spacing: Theme.spacing

    function indexFor() {
        if (!picker.compress || picker.key === "")
            return -1
        const value = picker.compress.options.values[picker.key]
        const choices = picker.compress.options.choices[picker.key] || []
        for (let i = 0; i < choices.length; ++i)
            if (choices[i].value === value)
                return i
        return -1
    }

    Label {
        text: picker.label
        // Never cut: the menu gives way instead, down to a width its values fit in.
        Layout.preferredWidth: Math.max(7 * Theme.em, implicitWidth)
        Layout.minimumWidth: implicitWidth
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        Layout.minimumWidth: 9 * Theme.em
        Accessible.name: picker.label
        enabled: picker.pickerEnabled
        textRole: "label"
        valueRole: "value"
        model: picker.compress && picker.key !== "" ? (picker.compress.options.choices[picker.key] || []) : []
        currentIndex: picker.indexFor()
        onActivated: {
            picker.compress.options.setOption(picker.key, currentValue)
            // The choice may be overruled (or cause others to change): show what is stored.
            currentIndex = Qt.binding(picker.indexFor)
        }
    }
}
