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

    // A pixel left as it is becomes the GIF's transparent index. A short stretch of those
    // between painted pixels saves next to nothing, because LZW codes strings of indices and
    // the stretch cuts the strings on both sides of it; where nearly everything moves a little
    // (a zoom, a pan over texture), such stretches made files larger and left stale specks on
    // screen. So a stretch shorter than this, along a row, is painted afresh.
    static constexpr size_t shortestKeptRun = 12;

    enum class PixelFate : uint8_t { Painted, Kept, Transparent };
    // Turns the kept pixels of every shorter stretch into painted ones. Transparent pixels
    // (transparent in the source) count in a stretch but stay transparent.
    static void paintShortGaps(std::vector<PixelFate>& row);

    // From this quality up, the tolerance also follows the picture: in a flat area a small
    // shift shows (a moving edge's blend left on a plain background becomes a trail, and trails
    // pile up over a long clip), so there a pixel may drift only as far as its neighbours
    // differ from it. Below, the smallest file is the aim and the full tolerance holds.
    static constexpr int detailAwareFrom = 50;

private:
    int toleranceAt(const std::vector<uint8_t>& rgba, int x, int y) const;

    int m_width;
    int m_height;
    int m_quality;
    int m_tolerance;
    std::vector<uint8_t> m_painted; // source RGBA each pixel was painted for; alpha 0: unpainted
};

} // namespace gifenc
