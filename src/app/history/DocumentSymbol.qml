import QtQuick
import Ovalith

// A plain page with a folded corner: the empty history's symbol.
Item {
    implicitWidth: 100
    implicitHeight: 100
    Accessible.ignored: true

    Rectangle {
        x: 22; y: 10; width: 56; height: 80
        radius: 6
        color: "transparent"
        border.color: Theme.secondaryText
        border.width: 3
    }
    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: 34; y: 34 + index * 12
            width: index === 3 ? 20 : 32
            height: 3
            radius: 1.5
            color: Theme.secondaryText
        }
    }
}
