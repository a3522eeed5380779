#pragma once

#include "app/thumbnails/PictureResult.h"

#include <QSize>
#include <QString>

// A HEIC/HEIF picture for a box: the file's own thumbnail when one is large enough, else the
// primary image decoded (libheif has no scaled decoding) and scaled down. Colours are turned
// into sRGB from the file's ICC profile.
namespace HeicThumbnail {
PictureResult read(const QString& path, const QSize& box);
}
