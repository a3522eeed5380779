import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// "Trim video" and, while trimming, the start/end selector with "Trim" and "Cancel".
ColumnLayout {
    id: bar
    property TrimViewModel trim: null
    // A handle moved: the picture follows it.
    signal scrubbed(real seconds)

    spacing: Theme.spacing

    NiceButton {
        text: qsTr("Trim video")
        visible: bar.trim !== null && !bar.trim.trimming
        enabled: bar.trim !== null && bar.trim.canTrim
        onClicked: {
            bar.trim.beginTrim()
            bar.scrubbed(bar.trim.start)
        }
    }

    RangeSlider {
        id: range
        Layout.fillWidth: true
        visible: bar.trim !== null && bar.trim.trimming
        from: 0
        to: bar.trim !== null ? Math.max(bar.trim.duration, 0.001) : 1
        first.value: bar.trim !== null ? bar.trim.start : 0
        second.value: bar.trim !== null ? bar.trim.end : 1
        first.onMoved: {
            bar.trim.setStart(first.value)
            first.value = Qt.binding(() => bar.trim.start)
            bar.scrubbed(bar.trim.start)
        }
        second.onMoved: {
            bar.trim.setEnd(second.value)
            second.value = Qt.binding(() => bar.trim.end)
            bar.scrubbed(bar.trim.end)
        }
        Accessible.name: qsTr("Trim range")
    }

    RowLayout {
        Layout.fillWidth: true
        visible: bar.trim !== null && bar.trim.trimming
        spacing: Theme.spacing
        Label { text: bar.trim !== null ? qsTr("Start %1").arg(bar.trim.startText) : "" }
        Item { Layout.fillWidth: true }
        Label { text: bar.trim !== null ? qsTr("End %1").arg(bar.trim.endText) : "" }
        NiceButton {
            text: qsTr("Cancel")
            onClicked: bar.trim.cancel()
        }
        NiceButton {
            text: qsTr("Trim")
            prominent: true
            onClicked: bar.trim.confirm()
        }
    }
}
