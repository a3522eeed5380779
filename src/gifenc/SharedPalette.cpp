#include "SharedPalette.h"

#include "Opacity.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>

namespace gifenc {

namespace {

// The index found for each colour of one picture. A video frame holds far fewer distinct
// colours than pixels, so each is searched for once. The table has a fixed size however large the
// picture (several frames are mapped at once); once it is three quarters full, further colours
// are searched for every time.
class ColorCache {
public:
    explicit ColorCache(size_t pixels)
        : m_keys(std::bit_ceil(std::clamp<size_t>(pixels * 2, 16, largest)), empty),
          m_values(m_keys.size()), m_mask(m_keys.size() - 1), m_room(m_keys.size() / 4 * 3) {}

    template <typename Search> uint8_t find(uint32_t key, Search search) {
        size_t slot = (key * 2654435761u) & m_mask;
        while (m_keys[slot] != empty) {
            if (m_keys[slot] == key)
                return m_values[slot];
            slot = (slot + 1) & m_mask;
        }
        if (m_room == 0)
            return search();
        --m_room;
        m_keys[slot] = key;
        return m_values[slot] = search();
    }

private:
    static constexpr size_t largest = size_t(1) << 20;                      // 5 MB
    static constexpr uint32_t empty = std::numeric_limits<uint32_t>::max(); // keys are 24 bits
    std::vector<uint32_t> m_keys;
    std::vector<uint8_t> m_values;
    size_t m_mask;
    size_t m_room;
};

} // namespace

SharedPalette::SharedPalette(std::vector<PaletteColor> colors) : m_colors(std::move(colors)) {
    assert(!m_colors.empty() && m_colors.size() <= 255);
}

uint8_t SharedPalette::nearest(const uint8_t* rgb) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < m_colors.size(); ++i) {
        const int red = rgb[0] - m_colors[i].red;
        const int green = rgb[1] - m_colors[i].green;
        const int blue = rgb[2] - m_colors[i].blue;
        const int distance = red * red + green * green + blue * blue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> SharedPalette::indicesOf(const std::vector<uint8_t>& rgba) const {
    const size_t pixels = rgba.size() / 4;
    std::vector<uint8_t> indices(pixels);
    ColorCache cache(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* pixel = &rgba[i * 4];
        if (pixel[3] < opaqueAlpha) {
            indices[i] = transparentIndex();
            continue;
        }
        const uint32_t key = pixel[0] | (uint32_t(pixel[1]) << 8) | (uint32_t(pixel[2]) << 16);
        indices[i] = cache.find(key, [&] { return nearest(pixel); });
    }
    return indices;
}

} // namespace gifenc
