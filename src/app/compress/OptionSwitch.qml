import QtQuick
import QtQuick.Controls
import Ovalith

// One switch of the option panel, bound to one yes/no option of the compress view.
Switch {
    id: control
    property CompressViewModel compress
    property string key

    function stored() {
        return control.compress !== null && control.key !== "" && control.compress.options.values[control.key] === true
    }

    Accessible.name: text
    checked: control.stored()
    onToggled: {
        control.compress.options.setOption(control.key, checked)
        checked = Qt.binding(control.stored)
    }
}
