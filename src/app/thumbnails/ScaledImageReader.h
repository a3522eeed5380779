#pragma once

#include "app/thumbnails/PictureResult.h"

#include <QSize>

class QIODevice;
class QString;

// Pictures Qt's image plugins read (JPEG, PNG, WebP, TIFF, BMP, SVG, a GIF's first frame),
// decoded straight to the size asked for: the JPEG reader then decodes at an eighth, a
// quarter or half of the full size, so a large photo is never decoded whole. Pictures come
// upright as their orientation tag says.
namespace ScaledImageReader {
PictureResult read(const QString& path, const QSize& box);
PictureResult read(QIODevice* device, const QSize& box);
} // namespace ScaledImageReader
