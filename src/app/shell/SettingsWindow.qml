import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Ovalith

// The settings window: the nine sections in a sidebar, the selected section's screen beside it.
ApplicationWindow {
    id: window
    required property ShellModel shell
    required property AppActions actions
    required property SettingsModel settings
    // The watched-folder list, when the application has one.
    property MonitoringViewModel monitoring: null

    // The sidebar is as wide as its longest title in the font in use.
    readonly property int sidebarWidth: {
        let widest = 0
        for (const section of window.settings.sections)
            widest = Math.max(widest, sidebarFont.advanceWidth(section.title))
        // icon, spacing, the row's paddings and the list's margins
        return Math.max(160, Math.ceil(widest) + 16 + 6 + 2 * 8 + 2 * Theme.spacing)
    }

    title: qsTr("Settings")
    width: Math.max(640, window.sidebarWidth + 480)
    height: 500
    minimumWidth: Math.max(640, window.sidebarWidth + 480)
    minimumHeight: 500
    color: Theme.window

    FontMetrics { id: sidebarFont; font: window.font }

    AppShortcuts { shell: window.shell; actions: window.actions }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: sidebar
            objectName: "settingsSidebar"
            Layout.preferredWidth: window.sidebarWidth
            Layout.fillHeight: true
            topMargin: Theme.spacing
            leftMargin: Theme.spacing
            rightMargin: Theme.spacing
            spacing: 2
            interactive: false
            model: window.settings.sections
            // The delegates reach the window by its id (see the screens' components below).
            // qmllint disable unqualified
            delegate: AbstractButton {
                id: row
                required property var modelData
                readonly property string section: modelData.id
                readonly property bool selected: window.settings.currentSection === row.section
                // Re-read whenever the pointer or the selection moves.
                readonly property real fill: window.settings.hoveringSection, window.settings.currentSection,
                                             window.settings.rowFillOpacity(row.section)
                width: row.ListView.view.width - row.ListView.view.leftMargin - row.ListView.view.rightMargin
                implicitHeight: 30
                text: modelData.title
                Accessible.name: modelData.title
                hoverEnabled: true
                onHoveredChanged: {
                    if (hovered)
                        window.settings.hoveringSection = row.section
                    else if (window.settings.hoveringSection === row.section)
                        window.settings.hoveringSection = ""
                }
                onClicked: window.settings.currentSection = row.section
                background: Rectangle {
                    radius: 8
                    color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.62 * row.fill)
                    border.width: row.selected ? 1 : 0
                    border.color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.62 * 0.5)
                }
                icon.name: modelData.icon
                icon.width: 16
                icon.height: 16
                icon.color: Theme.text
                leftPadding: 8
                rightPadding: 8
                contentItem: IconLabel {
                    icon: row.icon
                    text: row.text
                    font: row.font
                    color: Theme.text
                    spacing: 6
                    alignment: Qt.AlignLeft | Qt.AlignVCenter
                }
            }
            // qmllint enable unqualified
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Theme.separator
        }
        // A screen is made the first time its section is chosen and kept afterwards, so coming
        // back to it only shows it again (its controls stay bound to the store meanwhile).
        StackLayout {
            id: detail
            objectName: "settingsDetail"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: {
                const sections = window.settings.sections
                for (let i = 0; i < sections.length; ++i)
                    if (sections[i].id === window.settings.currentSection)
                        return i
                return 0
            }
            Repeater {
                model: window.settings.sections
                // qmllint disable unqualified
                delegate: Loader {
                    id: screenLoader
                    required property var modelData
                    readonly property bool current: window.settings.currentSection === screenLoader.modelData.id
                    objectName: "settingsScreen_" + screenLoader.modelData.id
                    active: false
                    onCurrentChanged: if (screenLoader.current) screenLoader.active = true
                    Component.onCompleted: if (screenLoader.current) screenLoader.active = true
                    sourceComponent: {
                        switch (screenLoader.modelData.id) {
                        case "advanced": return advancedScreen
                        case "fileManagement": return fileManagementScreen
                        case "appearance": return appearanceScreen
                        case "monitoring": return monitoringScreen
                        case "dropZone": return dropZoneScreen
                        case "credits": return creditsScreen
                        case "softwareUpdate": return softwareUpdateScreen
                        case "about": return aboutScreen
                        default: return generalScreen
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    // Qt 6.4's Loader makes a bound component in a context of its own and refuses it, so this
    // file is not bound and qmllint cannot see that the Loader's components reach this file's ids.
    // qmllint disable unqualified
    Component { id: generalScreen; GeneralScreen { settings: window.settings } }
    Component { id: advancedScreen; AdvancedScreen { settings: window.settings } }
    Component { id: fileManagementScreen; FileManagementScreen { settings: window.settings } }
    Component { id: appearanceScreen; AppearanceScreen { settings: window.settings } }
    Component { id: monitoringScreen; MonitoringScreen { monitoring: window.monitoring } }
    Component { id: dropZoneScreen; DropZoneScreen { settings: window.settings } }
    Component { id: creditsScreen; CreditsScreen { settings: window.settings } }
    Component { id: softwareUpdateScreen; SoftwareUpdateScreen { settings: window.settings } }
    Component { id: aboutScreen; AboutScreen { settings: window.settings; actions: window.actions } }
    // qmllint enable unqualified
}
