#include "LossyLzw.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace gifenc {

LossyLzw::LossyLzw(double tolerance)
    : m_tolerance2(static_cast<int>(std::lround(tolerance * tolerance))),
      m_child(size_t(largestCode + 1) * 256, none), m_firstChild(largestCode + 1, none),
      m_nextSibling(largestCode + 1, none), m_parent(largestCode + 1, none),
      m_suffix(largestCode + 1, 0) {}

double LossyLzw::toleranceFor(int quality) {
    // Rising fastest near the top, where the palette alone no longer tells qualities apart (a
    // clip's palette is as good at 90 as at 100), and slowly further down, where palettes
    // are sparse and a looser match would swap colours that look different.
    return 3.0 * std::sqrt((100 - std::clamp(quality, 1, 100)) / 10.0);
}

void LossyLzw::resetTable() {
    // Only the entries made since the last reset are undone, not the whole table.
    for (int code = m_clearCode + 2; code < m_nextCode; ++code) {
        m_child[size_t(m_parent[code]) * 256 + m_suffix[code]] = none;
        m_firstChild[m_parent[code]] = none;
        m_firstChild[code] = none;
    }
    m_nextCode = m_clearCode + 2;
    m_codeBits = m_minimumCodeSize + 1;
}

void LossyLzw::put(int code) {
    m_bitBuffer |= uint32_t(code) << m_bitCount;
    m_bitCount += m_codeBits;
    while (m_bitCount >= 8) {
        m_out.push_back(static_cast<uint8_t>(m_bitBuffer & 0xff));
        m_bitBuffer >>= 8;
        m_bitCount -= 8;
    }
}

void LossyLzw::measureDetail(const std::vector<uint8_t>& pixels, size_t width) {
    // A pixel's allowance is the tolerance, or less where its neighbours are closer to it than
    // that: in a flat area the smallest change is a structure the eye (and SSIM) sees, while at
    // an edge or in texture it is lost in what is there.
    m_allowance.assign(pixels.size(), 0);
    if (m_tolerance2 == 0 || width == 0)
        return;
    const size_t size = pixels.size();
    auto distance2 = [&](uint8_t a, uint8_t b) {
        const PaletteColor& x = (*m_palette)[a];
        const PaletteColor& y = (*m_palette)[b];
        const int red = x.red - y.red, green = x.green - y.green, blue = x.blue - y.blue;
        return red * red + green * green + blue * blue;
    };
    auto usable = [&](uint8_t index) {
        return index != m_transparent && index < m_palette->size();
    };
    for (size_t i = 0; i < size; ++i) {
        if (!usable(pixels[i]))
            continue;
        const size_t x = i % width;
        int detail = 0;
        auto compare = [&](size_t j) {
            if (usable(pixels[j]))
                detail = std::max(detail, distance2(pixels[i], pixels[j]));
        };
        if (x > 0)
            compare(i - 1);
        if (x + 1 < width)
            compare(i + 1);
        if (i >= width)
            compare(i - width);
        if (i + width < size)
            compare(i + width);
        m_allowance[i] = std::min(detail, m_tolerance2);
    }
}

int LossyLzw::closeChild(int parent, uint8_t pixel, int allowance) const {
    if (allowance == 0 || pixel == m_transparent || pixel >= m_palette->size())
        return none;
    const PaletteColor& wanted = (*m_palette)[pixel];
    int best = none;
    int bestDistance = allowance + 1;
    for (int child = m_firstChild[parent]; child != none; child = m_nextSibling[child]) {
        const uint8_t index = m_suffix[child];
        if (index == m_transparent || index >= m_palette->size())
            continue;
        const PaletteColor& color = (*m_palette)[index];
        const int red = wanted.red - color.red;
        const int green = wanted.green - color.green;
        const int blue = wanted.blue - color.blue;
        const int distance = red * red + green * green + blue * blue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = child;
        }
    }
    return best;
}

std::vector<uint8_t> LossyLzw::encode(const std::vector<uint8_t>& pixels, size_t width,
                                      int minimumCodeSize, const std::vector<PaletteColor>& palette,
                                      int transparentIndex) {
    assert(minimumCodeSize >= 2 && minimumCodeSize <= 8);
    m_palette = &palette;
    m_transparent = transparentIndex;
    measureDetail(pixels, width);
    m_minimumCodeSize = minimumCodeSize;
    m_clearCode = 1 << minimumCodeSize;
    const int endCode = m_clearCode + 1;
    m_out.clear();
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_nextCode = m_clearCode + 2;
    resetTable();
    if (pixels.empty())
        return m_out;

    put(m_clearCode);
    int current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint8_t pixel = pixels[i];
        int next = m_child[size_t(current) * 256 + pixel];
        if (next == none)
            next = closeChild(current, pixel, m_allowance[i]);
        if (next != none) {
            current = next;
            continue;
        }
        put(current);
        if (m_nextCode >= largestCode) { // as giflib: 4095 is never given out
            // The table is full: start afresh, as the decoder will on the clear code.
            put(m_clearCode);
            resetTable();
        } else {
            const int code = m_nextCode++;
            m_child[size_t(current) * 256 + pixel] = static_cast<uint16_t>(code);
            m_parent[code] = static_cast<uint16_t>(current);
            m_suffix[code] = pixel;
            m_nextSibling[code] = m_firstChild[current];
            m_firstChild[current] = static_cast<uint16_t>(code);
            // The decoder widens its codes once the table reaches the width's end; it adds
            // each entry one code later than we do, hence the code after this one.
            if (code >= (1 << m_codeBits) && m_codeBits < 12)
                ++m_codeBits;
        }
        current = pixel;
    }
    put(current);
    put(endCode);
    if (m_bitCount > 0)
        m_out.push_back(static_cast<uint8_t>(m_bitBuffer & 0xff));
    resetTable();
    return m_out;
}

} // namespace gifenc
