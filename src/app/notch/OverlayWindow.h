#pragma once

#include <QRect>

class QQuickWindow;
class QScreen;

// The borderless windows at the top edge of the screen (the drop zone and the progress panel):
// above other windows, including those kept on top, never taking the keyboard focus, shown
// without being activated. Drawn translucent when a compositor can blend them, otherwise
// opaque and cut to a rounded shape.
namespace OverlayWindow {
// `layer` orders overlays among themselves: a higher one stays above a lower one.
void prepare(QQuickWindow& window, int layer);
// A window `size` wide and high at the top centre of `screen` (the desktop's origin when there
// is no screen).
QRect topCentre(const QScreen* screen, QSize size);
// Shows or moves the window to `geometry` without activating it, and restacks the overlays.
void showAt(QQuickWindow& window, const QRect& geometry);
// Without a compositor, cuts the window to the rounded `area` (window coordinates), so nothing
// outside what the window draws is shown as a black box; with one, the window's transparent
// parts do that already and nothing changes.
void shapeTo(QQuickWindow& window, const QRect& area);
// Whether a compositor blends windows (always on Wayland; on X11 when one owns the
// _NET_WM_CM_Sn selection).
bool isComposited();
} // namespace OverlayWindow
