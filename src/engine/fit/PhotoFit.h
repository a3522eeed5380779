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

// JPEG and WebP: the encoders' quality of a level, 1 (10) to 88 (97) in steps of 1. Near the top
// one step of the scale moves the size by a tenth, so steps of 3 could leave a third of the
// budget unused; eight trials still narrow 88 levels to one or two.
constexpr int stillLevels = 88;
int stillQuality(int level);

} // namespace PhotoFit
