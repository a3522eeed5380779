import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The onboarding's welcome, fading in slowly when shown.
FocusScope {
    id: step
    required property OnboardingViewModel onboarding

    opacity: 0
    Behavior on opacity { NumberAnimation { duration: 3000; easing.type: Easing.OutCubic } }
    Component.onCompleted: step.opacity = 1

    // As large as its texts in the font in use; the onboarding grows to fit it.
    implicitWidth: column.implicitWidth + 2 * Theme.padding
    implicitHeight: column.implicitHeight + 2 * Theme.padding

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: Theme.spacing
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: step.onboarding.appIcon
            sourceSize.width: 96
            sourceSize.height: 96
            Layout.preferredWidth: 96
            Layout.preferredHeight: 96
            fillMode: Image.PreserveAspectFit
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Welcome to")
            font.pixelSize: 15
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Ovalith"
            font.pixelSize: 26
            font.bold: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Make your videos, images and GIFs smaller, right on your computer.")
            color: Theme.text
            opacity: 0.7
        }
        NiceButton {
            id: getStarted
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.padding
            text: qsTr("Get Started")
            prominent: true
            focus: true
            onClicked: step.onboarding.getStarted()
        }
    }
}
