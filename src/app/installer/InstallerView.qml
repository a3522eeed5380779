import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The tool installation view: the installer's progress, its completion or its failure, and,
// when no download server can provide the tools, the distribution's way to install them.
// Used by the main window while tools are missing and by the onboarding's installation step.
FocusScope {
    id: view
    required property InstallerViewModel installer
    // The onboarding installs from scratch and offers "Next" when done.
    property bool inOnboarding: false
    signal nextClicked()

    implicitWidth: 600
    implicitHeight: 340

    Component.onCompleted: view.installer.shown(view.inOnboarding)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.padding, 520)
        spacing: Theme.spacing

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            text: view.installer.title
            font.pixelSize: 17
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            visible: text !== ""
            text: view.installer.detail
            color: view.installer.face === "error" ? Theme.text : Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            visible: view.installer.face === "progress"
            spacing: Theme.spacing
            ProgressBar {
                id: bar
                Layout.preferredWidth: 200
                Layout.preferredHeight: 6
                from: 0
                to: 1
                value: view.installer.progress
                Accessible.name: view.installer.progressText
                background: Rectangle {
                    implicitWidth: 200
                    implicitHeight: 6
                    radius: 3
                    color: Theme.separator
                }
                contentItem: Item {
                    implicitWidth: 200
                    implicitHeight: 6
                    Rectangle {
                        width: bar.visualPosition * parent.width
                        height: parent.height
                        radius: 3
                        color: Theme.accent
                    }
                }
            }
            Label {
                Layout.preferredWidth: 40
                text: view.installer.progressText
            }
        }

        NiceButton {
            id: nextButton
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            visible: view.inOnboarding && view.installer.face === "done"
            text: qsTr("Next")
            prominent: true
            focus: true
            onVisibleChanged: if (visible) forceActiveFocus()
            onClicked: view.nextClicked()
        }
        NiceButton {
            id: tryAgainButton
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            visible: view.installer.showsTryAgain
            text: qsTr("Try Again")
            prominent: !view.installer.offersPackageManager
            onClicked: view.installer.tryAgain(view.inOnboarding)
        }

        // No download server: the distribution provides ffmpeg and pngquant.
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            Layout.maximumWidth: parent.width
            visible: view.installer.aptGetCommand !== ""
            spacing: Theme.spacing
            NiceButton {
                Layout.alignment: Qt.AlignHCenter
                visible: view.installer.offersPackageManager
                text: qsTr("Install with Package Manager")
                prominent: true
                onClicked: view.installer.installWithPackageManager()
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Or run this command in a terminal:")
                color: Theme.secondaryText
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Theme.spacing
                TextField {
                    Layout.preferredWidth: 320
                    readOnly: true
                    selectByMouse: true
                    text: view.installer.aptGetCommand
                    font.family: "monospace"
                    Accessible.name: text
                }
                NiceButton {
                    text: qsTr("Copy")
                    onClicked: view.installer.copyAptGetCommand()
                }
            }
        }
    }
}
