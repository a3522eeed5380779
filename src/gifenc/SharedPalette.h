#pragma once

#include <cstdint>
#include <vector>

namespace gifenc {

struct PaletteColor {
    uint8_t red = 0, green = 0, blue = 0;
};

// One palette for every frame of a clip, written once as the GIF's global colour table. The
// index after the last colour is left free: it is the transparent index, which leaves what is on
// screen as it is.
class SharedPalette {
public:
    // At most 255 colours, so the transparent index fits in a byte.
    explicit SharedPalette(std::vector<PaletteColor> colors);

    const std::vector<PaletteColor>& colors() const { return m_colors; }
    uint8_t transparentIndex() const { return static_cast<uint8_t>(m_colors.size()); }

    // Each pixel of an RGBA picture as the index of its nearest colour, without dithering, so
    // that a colour that stays put keeps its index from frame to frame. Pixels transparent in
    // the source get the transparent index. Safe to call from several threads at once.
    std::vector<uint8_t> indicesOf(const std::vector<uint8_t>& rgba) const;

private:
    uint8_t nearest(const uint8_t* rgb) const;

    std::vector<PaletteColor> m_colors;
};

} // namespace gifenc
