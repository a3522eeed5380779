#pragma once

#include "FrameQuantiser.h"

#include <cstdint>
#include <vector>

namespace gifenc {

// Decides which pixels a frame paints when every frame uses one shared palette. The screen is
// then a picture of palette indices: a pixel whose new index is the one already shown looks
// exactly as if it were painted again, so it is left as it is. Nothing drifts or trails, and a
// source that only flickers within one colour's reach costs nothing.
class PaletteChangeTracker {
public:
    PaletteChangeTracker(int width, int height, uint8_t transparentIndex);

    // `indices` is the whole picture in the shared palette (see SharedPalette::indicesOf).
    // Returns the frame to write: pixels left as they are at the transparent index, or no
    // indices at all when nothing changes.
    IndexedFrame changesIn(std::vector<uint8_t> indices);

private:
    int m_width;
    int m_height;
    uint8_t m_transparent;
    std::vector<uint8_t> m_shown; // the index on screen; the transparent one where none is
};

} // namespace gifenc
