import QtQuick
import QtQuick.Controls
import Ovalith

// A menu showing one of the watched folder's settings: it shows the stored choice and stores
// picks, and goes on showing the editor's answer (which may refuse or change the pick).
ComboBox {
    id: picker
    property ChoiceOption option: null

    model: picker.option !== null ? picker.option.choices : []
    currentIndex: picker.option !== null ? picker.option.index : -1
    Accessible.name: picker.option !== null ? picker.option.label : ""
    onActivated: function(index) {
        if (picker.option !== null)
            picker.option.index = index
        picker.currentIndex = Qt.binding(function() {
            return picker.option !== null ? picker.option.index : -1
        })
    }
}
