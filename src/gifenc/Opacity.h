#pragma once

#include <cstdint>

namespace gifenc {

// GIF has no partial transparency: a source pixel with at least this alpha is painted solid,
// any other is transparent.
inline constexpr uint8_t opaqueAlpha = 128;

} // namespace gifenc
