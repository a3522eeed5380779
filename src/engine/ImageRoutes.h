#pragma once

#include "model/Job.h"

#include <optional>

// Which runner asks: the background runner sends SVG and TIFF inputs to the tools.
enum class RunnerKind { main, background };

// How an image job is done: by one of the in-process encoders or by a tool process.
enum class ImageRoute { webpEncoder, svgProcessor, tiffProcessor, tool };

namespace ImageRoutes {
ImageRoute choose(const Job& job, RunnerKind runner);
// Runs an in-process route; the result is the job's error, nothing on success.
std::optional<QString> run(ImageRoute route, const Job& job);
} // namespace ImageRoutes
