#pragma once

#include "SharedPalette.h"

#include <cstdint>
#include <vector>

struct liq_attr;
struct liq_histogram;

namespace gifenc {

// Gathers the colours of every picture of a clip and picks one palette for all of them with
// libimagequant, for a quality from 1 to 100: a lower quality makes do with fewer colours.
class ClipPalette {
public:
    explicit ClipPalette(int quality);
    ~ClipPalette();
    ClipPalette(const ClipPalette&) = delete;
    ClipPalette& operator=(const ClipPalette&) = delete;

    // An RGBA picture of the clip. Throws EncodeError when it cannot be taken.
    void add(const std::vector<uint8_t>& rgba, int width, int height);
    bool isEmpty() const { return m_pictures == 0; }
    // The palette for everything added. Throws EncodeError when none can be made.
    SharedPalette palette();

    // The quality libimagequant aims at for a clip's palette. It is lower than a single
    // frame's: one palette has to serve every frame, so the same aim takes more colours, and
    // with it files grew faster with quality than with a palette for each frame. This keeps
    // sizes rising steadily across the quality where the encoder moves from one to the other.
    static int targetFor(int quality);

private:
    liq_attr* m_attributes = nullptr;
    liq_histogram* m_histogram = nullptr;
    int64_t m_pictures = 0;
};

} // namespace gifenc
