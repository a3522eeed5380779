import QtQuick
import Ovalith

// The application menu's keys for the windows without that menu, so they work everywhere.
Item {
    id: shortcuts
    required property ShellModel shell
    required property AppActions actions

    Shortcut { sequence: "Ctrl+M"; onActivated: shortcuts.shell.showMainWindow() }
    Shortcut { sequence: "Ctrl+Y"; onActivated: shortcuts.shell.showHistoryWindow() }
    Shortcut { sequence: "Ctrl+,"; onActivated: shortcuts.shell.showSettingsWindow() }
    Shortcut { sequence: "Ctrl+Q"; onActivated: shortcuts.shell.quit() }
    Shortcut { sequence: "Ctrl+V"; onActivated: shortcuts.actions.pasteMenu() }
}
