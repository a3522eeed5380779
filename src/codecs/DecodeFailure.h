#pragma once

#include <QString>

// Why an image could not be decoded, in words that name the cause: a picture larger than the
// image reader may allocate is said to be too large, with its size and the limit, instead of
// the route's bare "Failed to load image".
namespace DecodeFailure {
// `fallback` when no better cause is known.
QString describe(const QString& path, const QString& fallback);
} // namespace DecodeFailure
