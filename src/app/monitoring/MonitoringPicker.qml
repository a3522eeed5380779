import QtQuick
import QtQuick.Controls
import Ovalith

// A picker whose choice lives in a view-model: it shows `chosen` and reports picks, and goes
// on showing the view-model's answer (which may refuse or change the pick).
ComboBox {
    id: picker
    property string label: ""
    property int chosen: 0
    signal picked(int index)

    currentIndex: picker.chosen
    Accessible.name: picker.label
    onActivated: function(index) {
        picker.picked(index)
        picker.currentIndex = Qt.binding(function() { return picker.chosen })
    }
}
