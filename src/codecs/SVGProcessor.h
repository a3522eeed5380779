#pragma once

#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"

#include <QString>

#include <optional>

// SVG inputs of the main runner, rasterised with librsvg: to JPEG or PNG at the chosen size, or
// copied unchanged when the result stays SVG. A file that does not parse as SVG is refused
// whatever the format.
class SVGProcessor {
public:
    // Writes the result of `input` to `output`; returns the error, nothing on success.
    static std::optional<QString> process(const QString& input, const QString& output,
                                          ImageQuality quality, ImageFormat format,
                                          ImageDimension dimension);
};
