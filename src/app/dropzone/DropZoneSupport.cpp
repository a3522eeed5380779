/*
 * Decides from the session type, the Qt platform and one probe of the display whether drags can be
 * watched, and words the reason when they cannot.
 */
#include "app/dropzone/DropZoneSupport.h"

#include "app/dropzone/XDragWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isWaylandSession() {
    // Either sign is enough. A program can run on the xcb platform through XWayland inside a
    // Wayland session, so the platform name alone would not tell.
    return qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_s ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Under Wayland an X11 connection (XWayland) sees the drags of X11 programs only.
bool isX11Session() {
    return QGuiApplication::platformName() == u"xcb"_s && !isWaylandSession();
}

// Asked once: the display does not change while the application runs.
bool displayCanWatchDrags() {
    static const bool usable = XDragWatch::probe();
    return usable;
}

} // namespace

namespace DropZoneSupport {

bool isAvailable() {
    // The probe runs only if the session is X11; elsewhere no connection is tried.
    return isX11Session() && displayCanWatchDrags();
}

QString unavailableReason() {
    if (isAvailable())
        return {};
    if (isWaylandSession())
        return QCoreApplication::translate(
            "DropZoneSupport",
            "The drop zone needs an X11 session; this Wayland session does not let "
            "applications see drags from other windows.");
    // Availability was ruled out above, so in an X11 session only the failed probe can be the
    // cause.
    if (isX11Session())
        return QCoreApplication::translate(
            "DropZoneSupport",
            "The drop zone needs the XFixes and XInput 2 extensions of the X server, and "
            "this display does not offer them.");
    return QCoreApplication::translate(
        "DropZoneSupport", "The drop zone needs an X11 display, and none is available.");
}

} // namespace DropZoneSupport
