#pragma once

#include "engine/fit/FitTrials.h"

#include <optional>

// Encodes a GIF (from a video or a GIF) to fit its job's target size (see GifFitSearch). The
// job's error, nothing when the search ended (with or without a fitting result in `trials`).
namespace GifFit {
std::optional<QString> run(const Job& job, const MediaInfo& facts, FitTrials& trials);
constexpr int expectedEncodes = 3;
} // namespace GifFit
