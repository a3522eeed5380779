import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The compress view: files come in by drop, paste or the file panel; the options that fit
// them, the run and its results. It takes the focus when shown and handles Ctrl+V itself.
FocusScope {
    id: view
    readonly property real optionsMinimumWidth: 16 * Theme.em
    // The narrowest the view can be with everything in it whole: the main window's minimum.
    readonly property real minimumWidth: inputGrid.minimumWidth + view.optionsMinimumWidth
                                         + 3 * Theme.padding
    property AppActions actions
    property CompressViewModel compress
    property ShellModel shell
    readonly property bool ready: view.compress !== null

    // A cell was clicked: the detail sheet (player and trimming) opens from here.
    // The sheet (and the media player behind it) is loaded on first use, by address, so its
    // modules cost the window's first frame nothing.
    function showDetails(path, isVideo) {
        detailSheet.active = true
        // Named by address, not by type: naming DetailSheet would load it with this view.
        detailSheet.item.openFor(path, isVideo) // qmllint disable type
    }

    Loader {
        id: detailSheet
        objectName: "detailSheet"
        anchors.fill: parent
        active: false
        source: active ? "../preview/DetailSheet.qml" : ""
        onLoaded: {
            detailSheet.item.parent = detailSheet
            detailSheet.item.trimRanges = Qt.binding(function() { return view.compress.trimRanges })
        }
    }

    Component.onCompleted: if (view.ready) view.compress.viewShown()

    Keys.onShortcutOverride: function(event) {
        event.accepted = view.actions !== null && event.key === Qt.Key_V
                         && event.modifiers === Qt.ControlModifier
    }
    Keys.onPressed: function(event) {
        event.accepted = view.actions !== null && view.actions.pasteKey(event.key, event.modifiers)
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        onEntered: function(drag) { drag.accepted = drag.hasUrls }
        onDropped: function(drop) {
            if (!drop.hasUrls || !view.ready)
                return
            view.compress.dropFiles(drop.urls)
            drop.acceptProposedAction()
        }
    }

    // Nothing in yet.
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.padding
        visible: !view.ready || view.compress.inputCount === 0
        radius: Theme.radius
        color: dropArea.containsDrag ? Theme.surface : "transparent"
        border.color: Theme.separator

        ColumnLayout {
            anchors.centerIn: parent
            spacing: Theme.spacing
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Click to select videos / images / gifs")
                font.bold: true
            }
            Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("or"); color: Theme.secondaryText }
            Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("drop them here"); color: Theme.secondaryText }
        }
        MouseArea {
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Click to select videos / images / gifs")
            onClicked: if (view.ready) view.compress.openFileChooser()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: Theme.padding
        visible: view.ready && view.compress.inputCount > 0
        spacing: Theme.padding

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacing

            // After a run the inputs and the results share the column: the grid keeps a row
            // of cells, the results take the rest they need, scrolling beyond.
            InputGrid {
                id: inputGrid
                objectName: "inputGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: Math.min(150 + 3 * Theme.em, parent.height / 2)
                compress: view.compress
                onDetailsRequested: function(path, isVideo) { view.showDetails(path, isVideo) }
            }
            ResultArea {
                objectName: "resultArea"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(implicitHeight,
                                                 parent.height - inputGrid.Layout.minimumHeight
                                                 - parent.spacing)
                Layout.minimumHeight: Layout.preferredHeight // the grid gives way, not the results
                visible: view.ready && view.compress.run.hasResults
                compress: view.compress
            }
        }

        ColumnLayout {
            Layout.preferredWidth: Math.max(300, 20 * Theme.em)
            Layout.maximumWidth: Math.max(340, 23 * Theme.em)
            Layout.minimumWidth: view.optionsMinimumWidth
            Layout.fillHeight: true
            spacing: Theme.spacing

            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                ToolButton {
                    id: pin
                    visible: view.shell !== null
                    readonly property bool pinned: view.shell !== null && view.shell.pinnedOnTop
                    text: qsTr("Pin")
                    font.bold: pin.pinned
                    checkable: true
                    checked: pin.pinned
                    Accessible.name: view.ready ? view.compress.pinHelpText(pin.pinned) : ""
                    ToolTip.visible: hovered
                    ToolTip.text: Accessible.name
                    onClicked: {
                        view.shell.togglePin()
                        checked = Qt.binding(() => pin.pinned)
                    }
                }
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                OptionPanel {
                    width: parent.width
                    compress: view.compress
                }
            }

            // Banners
            ColumnLayout {
                visible: view.ready && view.compress.banners.showGetNotificationReminder
                Layout.fillWidth: true
                spacing: Theme.spacing / 2
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("💡 Taking too long? Get notified when it finishes")
                        wrapMode: Text.Wrap
                    }
                    ToolButton {
                        text: "✕"
                        Accessible.name: qsTr("Close")
                        onClicked: view.compress.banners.closeReminder()
                    }
                }
                NiceButton { text: qsTr("Notify me"); onClicked: view.compress.banners.notifyMe() }
                Label {
                    visible: view.ready && view.compress.banners.notificationErrorMessage !== ""
                    Layout.fillWidth: true
                    text: view.ready ? view.compress.banners.notificationErrorMessage : ""
                    wrapMode: Text.Wrap
                    color: Theme.secondaryText
                }
                NiceButton {
                    visible: view.ready && view.compress.banners.notificationErrorMessage !== ""
                             && view.compress.banners.canOpenNotificationSettings
                    text: qsTr("Take me there")
                    onClicked: view.compress.banners.openNotificationSettings()
                }
            }
            Label {
                visible: view.ready && view.compress.banners.shouldShowProductHuntLink
                Layout.fillWidth: true
                text: qsTr("💛 Enjoy the app? Please review us on Product Hunt →")
                wrapMode: Text.Wrap
                color: Theme.accent
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.compress.banners.openReviewPage()
                }
            }

            Label {
                visible: view.ready && view.compress.run.isRunning
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: view.ready ? view.compress.run.runningText : ""
            }
            // The finished share of the whole run.
            ProgressBar {
                visible: view.ready && view.compress.run.isRunning
                Layout.fillWidth: true
                value: view.ready ? view.compress.run.runProgress : 0
                Accessible.name: view.ready ? view.compress.run.runningText : ""
            }
            NiceButton {
                visible: view.ready && !view.compress.run.isRunning
                Layout.fillWidth: true
                prominent: true
                text: view.ready ? view.compress.run.compressButtonText : qsTr("Compress")
                onClicked: view.compress.run.compress()
            }
        }
    }
}
