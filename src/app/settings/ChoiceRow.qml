import QtQuick
import Ovalith

// A labelled pop-up menu showing one setting's choice; a pick is stored through it.
MenuRow {
    id: row
    property ChoiceOption option: null

    text: row.option !== null ? row.option.label : ""
    choices: row.option !== null ? row.option.choices : []
    currentIndex: row.option !== null ? row.option.index : -1
    onActivated: function(index) { if (row.option !== null) row.option.index = index }
}
