pragma Singleton
import QtQuick

// The application's look: the desktop palette's colours, light or dark as the desktop is.
QtObject {
    readonly property SystemPalette palette: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property bool dark: palette.window.hslLightness < 0.5

    readonly property color window: palette.window
    readonly property color text: palette.windowText
    readonly property color secondaryText: Qt.rgba(text.r, text.g, text.b, 0.62)
    readonly property color accent: palette.highlight
    readonly property color accentText: palette.highlightedText
    readonly property color surface: dark ? Qt.lighter(palette.window, 1.25) : Qt.darker(palette.window, 1.04)
    readonly property color separator: Qt.rgba(text.r, text.g, text.b, 0.15)

    // The height of a line of the application's font: sizes that must grow with the font
    // (minimum widths, the option labels) are given in it.
    readonly property FontMetrics metrics: FontMetrics { font: Qt.application.font } // qmllint disable type
    readonly property real em: metrics.height

    readonly property int spacing: 8
    readonly property int padding: 16
    readonly property int radius: 8
}
