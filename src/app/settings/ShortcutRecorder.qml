import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// Records one global shortcut: click, then press the combination (Escape stops). The view-model
// checks it and stores it, or refuses it with a message; the clear button removes it.
RowLayout {
    id: recorder
    property GeneralSettings general: null
    property string name: ""
    property string text: ""
    property string combination: ""
    readonly property bool recording: general !== null && general.recording === name

    spacing: 4

    Label {
        text: recorder.text
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        opacity: record.enabled ? 1 : 0.5
    }
    Button {
        id: record
        enabled: recorder.general !== null && recorder.general.shortcutsAvailable
        text: recorder.recording ? qsTr("Press the keys…")
            : recorder.combination !== "" ? recorder.combination : qsTr("Record Shortcut")
        Accessible.name: recorder.text
        // Wide enough for its longest caption in the font in use.
        Layout.preferredWidth: Math.max(150, Math.ceil(Math.max(captions.advanceWidth(qsTr("Record Shortcut")),
                                                                captions.advanceWidth(qsTr("Press the keys…"))))
                                             + record.leftPadding + record.rightPadding + 2)
        FontMetrics { id: captions; font: record.font }
        focusPolicy: Qt.StrongFocus
        onClicked: {
            if (recorder.recording) {
                recorder.general.cancelRecording()
            } else {
                recorder.general.startRecording(recorder.name)
                forceActiveFocus()
            }
        }
        onActiveFocusChanged: if (!activeFocus && recorder.recording) recorder.general.cancelRecording()
        Keys.onShortcutOverride: function(event) { event.accepted = recorder.recording }
        Keys.onPressed: function(event) {
            if (recorder.recording)
                event.accepted = recorder.general.recordKey(event.key, event.modifiers)
        }
    }
    ToolButton {
        text: "✕"
        enabled: record.enabled && recorder.combination !== ""
        Accessible.name: qsTr("Clear %1").arg(recorder.text)
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Clear")
        onClicked: recorder.general.clearShortcut(recorder.name)
    }
}
