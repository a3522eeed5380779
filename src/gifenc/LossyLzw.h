#pragma once

#include "SharedPalette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gifenc {

// GIF's LZW compression, with an optional loss: where the string being built cannot go on with
// the next pixel's own index, it may go on with another index the table already has there, if
// that colour is within `tolerance` of the pixel's (Euclidean distance in RGB). Longer strings
// mean fewer codes, and on noisy or dithered pictures many fewer bytes; each pixel stays within
// the tolerance of its colour, so the loss is bounded, and within the difference to its nearest
// neighbours, so flat areas stay flat. Tolerance 0 is plain, lossless LZW.
//
// giflib only writes lossless LZW, so this encoder is our own; giflib still writes the file
// around it (see GifWriter).
class LossyLzw {
public:
    explicit LossyLzw(double tolerance);

    // The tolerance for a quality from 1 to 100: none at 100, more the lower it goes.
    static double toleranceFor(int quality);

    // The LZW code stream for `pixels` (indices below 1 << minimumCodeSize), as the bytes that go
    // into the image's data sub-blocks, without the block lengths. `palette` holds the colours
    // the indices name (an index past its end is never changed); `transparentIndex` (or -1) is
    // never given to another pixel, nor another index to it, because a transparent pixel shows
    // whatever is on screen.
    // `pixels` are rows of `width`.
    std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels, size_t width,
                                int minimumCodeSize, const std::vector<PaletteColor>& palette,
                                int transparentIndex);

private:
    static constexpr int largestCode = 4095;
    static constexpr uint16_t none = 0;

    void resetTable();
    void put(int code);
    void measureDetail(const std::vector<uint8_t>& pixels, size_t width);
    int closeChild(int parent, uint8_t pixel, int allowance) const;

    const std::vector<PaletteColor>* m_palette = nullptr;
    int m_transparent = -1;
    int m_tolerance2; // the tolerance squared
    // The table as a tree: the code for each (code, next index), and for the lossy search
    // each code's first child, next sibling, parent and last index.
    std::vector<uint16_t> m_child;
    std::vector<uint16_t> m_firstChild;
    std::vector<uint16_t> m_nextSibling;
    std::vector<uint16_t> m_parent;
    std::vector<uint8_t> m_suffix;
    int m_clearCode = 0;
    int m_nextCode = 0;
    int m_codeBits = 0;
    int m_minimumCodeSize = 0;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
    std::vector<uint8_t> m_out;
    std::vector<int> m_allowance; // per pixel, the largest distance squared it may move
};

} // namespace gifenc
