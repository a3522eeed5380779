#pragma once

class QQuickWindow;

// Qt Quick Controls take their colours from the style's own palette, which does not follow a
// palette the desktop's platform theme sets for the application (qt6ct's colour schemes, for
// one), while the application's Theme does: without this, labels are drawn black on a dark
// window. The window's palette is set from the application palette, role by role for the
// active, inactive and disabled groups, and set again whenever the application palette
// changes; every control and popup in the window inherits it.
namespace WindowPalette {
void follow(QQuickWindow* window);
} // namespace WindowPalette
