#pragma once

#include "engine/Job.h"
#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"

#include <optional>

// SVG inputs of the main runner, rasterised with librsvg: to JPEG or PNG at the chosen size, or
// copied unchanged when the result stays SVG. A file that does not parse as SVG is refused
// whatever the format.
class SVGProcessor {
public:
    // Returns the job's error, nothing on success.
    static std::optional<QString> process(const Job& job, ImageQuality quality, ImageFormat format,
                                          ImageDimension dimension);
};
