#pragma once

#include "engine/fit/FitTrials.h"

#include <optional>

// Encodes a still image to fit its job's target size: JPEG with libjpeg and WebP with libwebp,
// in process, by a search over the quality and then the size (see PhotoFitSearch), PNG with
// pngquant down a ladder of quality ranges, colour counts and sizes (see PngFitLadder). The job's
// error, nothing when the search ended (with or without a fitting result in `trials`).
namespace PhotoFit {

enum class Encoder { jpeg, webp, png };
// The encoder for a result with this extension; nothing for results no search handles.
std::optional<Encoder> encoderFor(const QString& lowerOutputExtension);

std::optional<QString> run(const Job& job, Encoder encoder, FitTrials& trials);
constexpr int expectedEncodes = 6;

// JPEG and WebP: the encoders' quality of a level, 1 (10) to 30 (97) in steps of 3, fine enough
// that the best fit uses most of the budget.
constexpr int stillLevels = 30;
int stillQuality(int level);

} // namespace PhotoFit
