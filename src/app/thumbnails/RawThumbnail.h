#pragma once

#include "app/thumbnails/PictureResult.h"

#include <QSize>
#include <QString>

// A camera raw (DNG) picture for a box: the preview the camera embedded when it is large
// enough, else the raw data developed at half size (or full size for large boxes).
namespace RawThumbnail {
PictureResult read(const QString& path, const QSize& box);
}
