#pragma once

#include <cstdint>
#include <vector>

struct liq_attr;

namespace gifenc {

struct PaletteColor {
    uint8_t red = 0, green = 0, blue = 0;
};

// One output frame in palette form, covering the whole picture. Pixels at `transparentIndex`
// leave what is already on screen as it is.
struct IndexedFrame {
    std::vector<uint8_t> indices; // row by row; empty when the frame changes nothing
    std::vector<PaletteColor> palette;
    int transparentIndex = -1;
    // The picture on screen has to be wiped before this frame: the source turned pixels
    // transparent that an earlier frame had painted.
    bool clearsScreen = false;

    bool changesNothing() const { return indices.empty() && !clearsScreen; }
};

// Reduces each RGBA picture to at most 256 colours with libimagequant, aiming at the given
// quality (1 to 100) and dithering. It remembers, for every pixel on screen, the source colour
// it was last painted for: a pixel whose source is still close to that colour is left
// transparent, so each frame only carries what moved. Comparing with the source rather than
// with the dithered palette colour keeps still areas still, and a slow drift is painted again
// once it has gone further than the tolerance.
class FrameQuantiser {
public:
    FrameQuantiser(int width, int height, int quality);
    ~FrameQuantiser();
    FrameQuantiser(const FrameQuantiser&) = delete;
    FrameQuantiser& operator=(const FrameQuantiser&) = delete;

    // `rgba` holds width * height pixels. Throws EncodeError when quantising fails.
    IndexedFrame quantise(const std::vector<uint8_t>& rgba);

    // How far (per channel, 0-255) a pixel may drift from what is on screen before it is
    // painted again; lower qualities let more pass.
    static int unchangedTolerance(int quality);
    static float ditherLevel(int quality);

private:
    int m_width;
    int m_height;
    int m_quality;
    liq_attr* m_attributes = nullptr;
    std::vector<uint8_t> m_painted; // source RGBA each pixel was painted for; alpha 0: unpainted
    std::vector<uint8_t> m_input;   // the pixels handed to the quantiser
};

} // namespace gifenc
