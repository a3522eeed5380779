import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

ApplicationWindow {
    id: window
    required property ShellModel shell
    required property HistoryViewModel history
    required property AppActions actions
    required property OnboardingViewModel onboarding
    required property InstallerViewModel installer
    required property CompressViewModel compress
    property bool closingConfirmed: false

    title: "Ovalith"
    // The compress view's smallest size, growing with the font: the inputs beside a full
    // option panel.
    readonly property int compressMinimumWidth:
        Math.max(560, Math.ceil((content.item as CompressView)?.minimumWidth ?? 0))
    readonly property int compressMinimumHeight: Math.max(400, Math.ceil(24 * Theme.em))

    width: Math.max(640, window.compressMinimumWidth)
    height: Math.max(460, window.compressMinimumHeight)
    minimumWidth: window.compressMinimumWidth
    minimumHeight: window.compressMinimumHeight
    color: Theme.window

    // The items are made here, not by the menus' delegates: a menu makes its delegates outside
    // this file's context, which a bound component refuses.
    menuBar: MenuBar {
        Menu {
            title: "Ovalith"
            ShortcutMenuItem { action: Action { text: qsTr("About Ovalith"); onTriggered: aboutDialog.open() } }
            MenuSeparator {}
            ShortcutMenuItem { action: Action { text: qsTr("Main Window"); shortcut: "Ctrl+M"; onTriggered: window.shell.showMainWindow() } }
            ShortcutMenuItem { action: Action { text: qsTr("Compression history"); shortcut: "Ctrl+Y"; onTriggered: window.shell.showHistoryWindow() } }
            ShortcutMenuItem { action: Action { text: qsTr("Settings"); shortcut: "Ctrl+,"; onTriggered: window.shell.showSettingsWindow() } }
            MenuSeparator {}
            ShortcutMenuItem { action: Action { text: qsTr("Quit"); shortcut: "Ctrl+Q"; onTriggered: window.shell.quit() } }
        }
        Menu {
            title: qsTr("Edit")
            ShortcutMenuItem { action: Action { text: qsTr("Paste"); shortcut: "Ctrl+V"; onTriggered: window.actions.pasteMenu() } }
        }
        Menu {
            title: qsTr("Help")
            ShortcutMenuItem {
                action: Action {
                    text: qsTr("📘 Documentation")
                    enabled: window.actions.hasDocumentation
                    onTriggered: window.actions.openDocumentation()
                }
            }
            ShortcutMenuItem {
                action: Action {
                    text: qsTr("📝 Changelog")
                    enabled: window.actions.hasChangelog
                    onTriggered: window.actions.openChangelog()
                }
            }
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        focus: true
        sourceComponent: window.shell.mainContent === "onboarding" ? onboardingView
                       : window.shell.mainContent === "installer" ? installerView
                       : compressView
        onLoaded: (content.item as Item).forceActiveFocus()
    }
    // Qt 6.4's Loader makes a bound component in a context of its own and refuses it, so this
    // file is not bound and qmllint cannot see that the Loader's components reach this file's ids.
    // qmllint disable unqualified
    Component {
        id: onboardingView
        OnboardingView { onboarding: window.onboarding; installer: window.installer; actions: window.actions }
    }
    Component { id: installerView; InstallerView { installer: window.installer } }
    Component { id: compressView; CompressView { actions: window.actions; compress: window.compress; shell: window.shell } }
    // qmllint enable unqualified

    onClosing: function(close) {
        if (window.closingConfirmed) {
            window.closingConfirmed = false
            return
        }
        close.accepted = window.shell.requestCloseMainWindow()
    }

    // Onboarding and tool installation have a size of their own (600 by 400 and 600 by 340,
    // larger when their texts need it); the compress view is free.
    function fitContent() {
        const shown = window.shell.mainContent
        const bar = window.menuBar ? window.menuBar.implicitHeight : 0
        const item = content.item as Item
        const own = item ? Qt.size(Math.max(600, Math.ceil(item.implicitWidth)),
                                   Math.ceil(item.implicitHeight) + bar) : Qt.size(600, 400 + bar)
        const fixed = shown === "onboarding" || shown === "installer" ? own : null
        window.maximumWidth = fixed ? fixed.width : 16777215
        window.maximumHeight = fixed ? fixed.height : 16777215
        window.minimumWidth = fixed ? fixed.width : Qt.binding(() => window.compressMinimumWidth)
        window.minimumHeight = fixed ? fixed.height : Qt.binding(() => window.compressMinimumHeight)
        window.width = fixed ? fixed.width : Math.max(640, window.compressMinimumWidth)
        window.height = fixed ? fixed.height : Math.max(460, window.compressMinimumHeight)
    }
    Component.onCompleted: window.fitContent()

    // A step of the onboarding that needs more room than the last, or a larger font.
    Connections {
        target: window.shell.mainContent !== "compress" ? content.item : null
        function onImplicitWidthChanged() { window.fitContent() }
        function onImplicitHeightChanged() { window.fitContent() }
    }

    Connections {
        target: window.shell
        function onMainContentChanged() { window.fitContent() }
        function onCloseMainWindowNow() {
            window.closingConfirmed = true
            window.close()
        }
    }

    // The dialogs are made when first needed: they cost the first frame time otherwise.
    // qmllint disable unqualified
    Loader {
        active: window.shell.closeAlertShown
        sourceComponent: Dialog {
            parent: Overlay.overlay
            title: qsTr("Keep this window open")
            anchors.centerIn: parent
            modal: true
            visible: true
            closePolicy: Popup.NoAutoClose
            ColumnLayout {
                spacing: Theme.padding
                Label { text: qsTr("Close this window will terminate the compression") }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: Theme.spacing
                    NiceButton {
                        text: qsTr("Don't close")
                        prominent: true
                        onClicked: window.shell.answerCloseAlert(false)
                    }
                    NiceButton {
                        text: qsTr("Close anyway")
                        onClicked: window.shell.answerCloseAlert(true)
                    }
                }
            }
        }
    }

    Loader {
        id: aboutDialog
        active: false
        function open() { active = true }
        sourceComponent: Dialog {
            parent: Overlay.overlay
            title: qsTr("About Ovalith")
            anchors.centerIn: parent
            modal: true
            visible: true
            standardButtons: Dialog.Ok
            onClosed: aboutDialog.active = false
            ColumnLayout {
                spacing: Theme.spacing
                Label { text: "Ovalith"; font.bold: true; font.pixelSize: 18 }
                Label { text: qsTr("Version %1").arg(window.actions.version); color: Theme.secondaryText }
                Label { text: window.actions.aboutExtraLine; wrapMode: Text.WordWrap; Layout.maximumWidth: 360 }
            }
        }
    }
    // qmllint enable unqualified
}
