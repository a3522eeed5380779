#pragma once

#include "engine/Job.h"

#include <optional>

// How an image job is done: by one of the in-process encoders, by a tool process, or not at
// all when the input's structure cannot be kept (see ImageStructure).
enum class ImageRoute { jpegEncoder, webpEncoder, svgProcessor, tiffProcessor, tool, refused };

// The one route choice both queues use.
namespace ImageRoutes {
ImageRoute choose(const Job& job);
// Runs an in-process route, or gives a refused input's reason; the result is the job's error,
// nothing on success.
std::optional<QString> run(ImageRoute route, const Job& job);
} // namespace ImageRoutes
