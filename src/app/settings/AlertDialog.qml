import QtQuick
import QtQuick.Controls
import Ovalith

// A modal alert: a message, an informative text and one button. It opens while `shown` is true
// and reports its dismissal with `dismissed`.
Dialog {
    id: alert
    property bool shown: false
    property string message: ""
    property string informativeText: ""
    property string buttonText: qsTr("OK")
    signal dismissed()

    modal: true
    title: message
    anchors.centerIn: Overlay.overlay
    width: Math.min(400, parent ? parent.width - 2 * Theme.padding : 400)
    closePolicy: Popup.CloseOnEscape

    onShownChanged: if (shown) open(); else close()
    Component.onCompleted: if (shown) open()
    onClosed: dismissed()

    contentItem: Label {
        text: alert.informativeText
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        Button {
            text: alert.buttonText
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
