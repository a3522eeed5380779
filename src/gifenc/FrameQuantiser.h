#pragma once

#include "ChangeTracker.h"
#include "SharedPalette.h"

#include <cstdint>
#include <vector>

namespace gifenc {

// One output frame in palette form, covering the whole picture. Pixels at `transparentIndex`
// leave what is already on screen as it is.
struct IndexedFrame {
    std::vector<uint8_t> indices;      // row by row; empty when the frame changes nothing
    std::vector<PaletteColor> palette; // empty when the frame uses the GIF's shared palette
    bool usesSharedPalette = false;
    int transparentIndex = -1;
    bool clearsScreen = false; // see FrameChanges

    bool changesNothing() const { return indices.empty() && !clearsScreen; }
};

// Reduces the pixels a frame paints with libimagequant to as many colours as the quality (1 to
// 100) gives (ClipPalette::colorsFor), without dithering. It keeps no state between frames, so
// several frames may be quantised at once from different threads.
class FrameQuantiser {
public:
    explicit FrameQuantiser(int quality) : m_quality(quality) {}

    // Throws EncodeError when quantising fails.
    IndexedFrame quantise(const FrameChanges& changes) const;

private:
    int m_quality;
};

} // namespace gifenc
