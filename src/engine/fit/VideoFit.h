#pragma once

#include "engine/fit/FitTrials.h"

#include <optional>

// Encodes a video to fit its job's target size (see VideoBitratePlan), two passes per encode.
// The job's error, nothing when the search ended (with or without a fitting result in
// `trials`).
namespace VideoFit {
std::optional<QString> run(const Job& job, const MediaInfo& facts, FitTrials& trials);
// The encodes a search is expected to take, for its progress.
constexpr int expectedEncodes = 2;
} // namespace VideoFit
