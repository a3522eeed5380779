#pragma once

#include "model/Dimension.h"
#include "model/ImageQuality.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Encodes any image Qt can decode (and SVG drawings, rendered with librsvg) as a still, lossy
// WebP with libwebp: the default preset at quality 90, 80, 70 or 60, one pass, thread level 1.
// Transparency is kept; the picture is written upright.
class WebPCoder {
public:
    // Returns the job's error, nothing on success.
    static std::optional<QString> encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension);

    // The encoding step alone: the pixels are imported as RGBA when `withAlpha`, as RGB
    // otherwise. Empty when libwebp refuses the picture (for example a side longer than 16383
    // pixels); `reason` then gets libwebp's reason in words, when it gives one.
    static QByteArray encodeImage(const QImage& image, float quality, bool withAlpha,
                                  QString* reason = nullptr);
};
