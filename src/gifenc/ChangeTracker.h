#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gifenc {

// The pixels of one picture that a frame has to paint: RGBA, where alpha 0 means "leave what is
// on screen" and every other pixel is opaque.
struct FrameChanges {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    size_t paintedCount = 0;
    // The picture on screen has to be wiped before this frame: the source turned pixels
    // transparent that an earlier frame had painted.
    bool clearsScreen = false;
};

// Remembers, for every pixel on screen, the source colour it was last painted for, and decides
// which pixels of the next picture need painting. A pixel whose source is still within the
// tolerance of that colour is left as it is, so each frame only carries what moved. Comparing
// with the source rather than with the dithered palette colour keeps still areas still, and a
// slow drift is painted again once it has gone further than the tolerance.
//
// Whether a pixel gets painted is settled here, before quantising, so frames can be quantised
// in parallel once their changes are known.
class ChangeTracker {
public:
    ChangeTracker(int width, int height, int quality);

    FrameChanges changesIn(const std::vector<uint8_t>& rgba);

    // How far (per channel, 0-255) a pixel may drift from what was painted before it is
    // painted again; lower qualities let more pass.
    static int unchangedTolerance(int quality);

private:
    int m_width;
    int m_height;
    int m_tolerance;
    std::vector<uint8_t> m_painted; // source RGBA each pixel was painted for; alpha 0: unpainted
};

} // namespace gifenc
