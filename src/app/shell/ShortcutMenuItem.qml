import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A menu item that shows its action's key combination on the right, as desktop menus do.
MenuItem {
    id: item
    readonly property string shortcutText: item.action && item.action.shortcut
                                           ? String(item.action.shortcut) : ""
    Accessible.name: item.text

    contentItem: RowLayout {
        spacing: 2 * Theme.spacing
        Label {
            Layout.fillWidth: true
            text: item.text
            color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
            opacity: item.enabled ? 1 : 0.5
        }
        Label {
            visible: item.shortcutText !== ""
            text: item.shortcutText
            color: item.highlighted ? item.palette.highlightedText : item.palette.windowText
            opacity: item.enabled ? 0.7 : 0.35
        }
    }
}
