/*
 * Sets up, places and stacks the borderless overlay windows. prepare() comes first: it sets the
 * flags, the layer and the surface format, and registers the window in a list shared by the
 * functions here. showAt() then positions and shows it and raises the visible overlays in layer
 * order. isComposited() decides between two looks: translucent windows with an alpha channel, or
 * opaque ones cut to shape with a mask.
 */
#include "app/notch/OverlayWindow.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QRegion>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>
#include <vector>

#ifdef OVALITH_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// At the minimised panel's height of 32 this radius makes its ends full half circles.
constexpr int cornerRadius = 16;
const char* const layerProperty = "_ovalith_overlay_layer";

// Holds guarded pointers and owns no window; entries of destroyed windows turn null and are
// dropped at the next restack.
std::vector<QPointer<QQuickWindow>>& overlays() {
    static std::vector<QPointer<QQuickWindow>> windows;
    return windows;
}

QRegion roundedRegion(const QRect& area) {
    QPainterPath path;
    path.addRoundedRect(QRectF(area), cornerRadius, cornerRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Raises the shown overlays from the lowest layer up, so a higher one is never covered.
void restack() {
    auto& windows = overlays();
    // Must run before the loop below, which dereferences every entry left.
    std::erase_if(windows, [](const QPointer<QQuickWindow>& window) { return !window; });
    std::vector<QQuickWindow*> shown;
    for (const auto& window : windows)
        if (window->isVisible())
            shown.push_back(window);
    // A stable sort keeps windows of equal layer in the order they were prepared.
    std::stable_sort(shown.begin(), shown.end(), [](QQuickWindow* a, QQuickWindow* b) {
        return a->property(layerProperty).toInt() < b->property(layerProperty).toInt();
    });
    for (QQuickWindow* window : shown)
        window->raise();
}

} // namespace

namespace OverlayWindow {

void prepare(QQuickWindow& window, int layer) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus;
    // On X11 the window manager is left out altogether: it neither decorates, focuses nor
    // stacks the window below its own "keep above" windows.
    if (QGuiApplication::platformName() == u"xcb"_s)
        flags |= Qt::X11BypassWindowManagerHint;
    window.setFlags(flags);
    window.setProperty("_q_showWithoutActivating", true);
    window.setProperty(layerProperty, layer);
    if (isComposited()) {
        // Blending needs an alpha channel, chosen before the native window is made.
        QSurfaceFormat format = window.format();
        format.setAlphaBufferSize(8);
        window.setFormat(format);
    } else {
        window.setColor(QColor(24, 24, 24)); // the panels' own dark face
    }
    overlays().emplace_back(&window);
}

QRect topCentre(const QScreen* screen, QSize size) {
    const QRect frame = screen ? screen->geometry() : QRect();
    // Centred on the screen's own rectangle, not the desktop's: for a 1920 wide screen starting at
    // x = 1920, a 354 wide window lands at 1920 + 783 = 2703.
    return QRect(frame.x() + (frame.width() - size.width()) / 2, frame.y(), size.width(),
                 size.height());
}

void showAt(QQuickWindow& window, const QRect& geometry) {
    // Geometry and mask are set before the first show, so the window does not appear at another
    // place or as an uncut rectangle. The mask covers the whole window and replaces any smaller
    // one from shapeTo(), so a minimised panel has to be shaped again after this call.
    window.setGeometry(geometry);
    if (!isComposited())
        window.setMask(roundedRegion(QRect(QPoint(0, 0), geometry.size())));
    if (!window.isVisible())
        window.show();
    restack();
}

void shapeTo(QQuickWindow& window, const QRect& area) {
    if (!isComposited())
        window.setMask(roundedRegion(area));
}

bool isComposited() {
    // Platforms other than X11 count as composited, except the two that draw to no real screen.
    if (QGuiApplication::platformName() != u"xcb"_s)
        return QGuiApplication::platformName() != u"offscreen"_s &&
               QGuiApplication::platformName() != u"minimal"_s;
#ifdef OVALITH_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    auto* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S0"; // the default screen's compositor
    // The atom is looked up without being created (the argument 1), so a name nobody has
    // registered yields XCB_ATOM_NONE and counts as no compositor.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        // XCB replies are allocated with malloc and belong to the caller; free() accepts the null
        // of a failed request.
        free(owner);
    }
    free(atom);
    return owned;
#else
    return false;
#endif
}

} // namespace OverlayWindow
