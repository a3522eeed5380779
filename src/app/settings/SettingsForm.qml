import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// A settings screen's page: its groups one under another, scrolling when they are taller than
// the window.
ScrollView {
    id: form
    default property alias groups: column.data
    padding: Theme.padding
    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        id: column
        width: form.availableWidth
        spacing: Theme.padding
    }
}
