#include "app/dropzone/DropZoneSupport.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace DropZoneSupport {

bool isAvailable() {
    return QGuiApplication::platformName() == u"xcb"_s;
}

QString unavailableReason() {
    if (isAvailable())
        return {};
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_s ||
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return u"The drop zone needs an X11 session; this Wayland session does not let "
               "applications see drags from other windows."_s;
    return u"The drop zone needs an X11 display, and none is available."_s;
}

} // namespace DropZoneSupport
