#pragma once

#include "model/VideoQuality.h"

#include <QList>

// The video qualities the menus offer, in their order.
namespace OfferedQualities {
// Every menu's: the five plain qualities.
inline QList<VideoQuality> standard() {
    using K = VideoQuality::Kind;
    return {K::highest, K::high, K::good, K::medium, K::acceptable};
}
// The compress view's while a transparent video is kept transparent (not as WebM): sizes.
inline QList<VideoQuality> transparentExport() {
    using K = VideoQuality::Kind;
    return {K::highest, K::ultraHD, K::fullHD};
}
} // namespace OfferedQualities
