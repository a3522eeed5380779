#pragma once

#include <QString>

// Whether this session can watch drags for the drop zone: it takes an X11 display (XFixes
// selection events and XInput2 raw events). Under Wayland, or without a display, it cannot.
namespace DropZoneSupport {
bool isAvailable();
// Why not, in a sentence for the Drop Zone screen; empty when available.
QString unavailableReason();
} // namespace DropZoneSupport
