import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The onboarding's last step: done, a pointer to the documentation, and "Continue".
FocusScope {
    id: step
    required property OnboardingViewModel onboarding
    required property AppActions actions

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
            sourceSize.width: 80
            sourceSize.height: 80
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80
            fillMode: Image.PreserveAspectFit
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Well done! You have finished the onboarding 🚀")
            font.pixelSize: 15
            font.bold: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.StyledText
            text: step.actions.hasDocumentation
                  ? qsTr("Learn more about what Ovalith can do in the <a href=\"documentation\">documentation</a>")
                  : qsTr("Learn more about what Ovalith can do in the documentation")
            color: Theme.secondaryText
            linkColor: Theme.accent
            onLinkActivated: step.actions.openDocumentation()
            Accessible.name: qsTr("Learn more about what Ovalith can do in the documentation")
            HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
        NiceButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.padding
            text: qsTr("Continue")
            prominent: true
            focus: true
            onClicked: step.onboarding.finish()
        }
    }
}
