/*
 * Compares each picture with m_shown, the indices on screen after the previous call, and blanks
 * out the pixels that need no painting. Each call updates m_shown, so pictures must come in
 * display order and each result must reach the GIF.
 */
#include "PaletteChangeTracker.h"

#include <algorithm>

namespace gifenc {

PaletteChangeTracker::PaletteChangeTracker(int width, int height, uint8_t transparentIndex)
    : m_width(width), m_height(height), m_transparent(transparentIndex),
      m_shown(static_cast<size_t>(width) * height, transparentIndex) {}

IndexedFrame PaletteChangeTracker::changesIn(std::vector<uint8_t> indices) {
    using Fate = ChangeTracker::PixelFate;
    IndexedFrame frame;
    frame.usesSharedPalette = true;
    frame.transparentIndex = m_transparent;

    // A pixel the source makes transparent cannot be shown by leaving an old colour there: the
    // screen is wiped and painted afresh.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] == m_transparent && m_shown[i] != m_transparent) {
            frame.clearsScreen = true;
            // Everything opaque must now be painted again. With 3 5 5 on screen and the middle
            // pixel turning transparent, the 3 and the last 5 are repainted too.
            std::fill(m_shown.begin(), m_shown.end(), m_transparent);
            break;
        }
    }

    bool paintsAnything = false;
    std::vector<Fate> fates(static_cast<size_t>(m_width));
    for (int y = 0; y < m_height; ++y) {
        uint8_t* row = &indices[static_cast<size_t>(y) * m_width];
        uint8_t* shown = &m_shown[static_cast<size_t>(y) * m_width];
        for (int x = 0; x < m_width; ++x) {
            if (row[x] == m_transparent)
                fates[x] = Fate::Transparent;
            else
                fates[x] = row[x] == shown[x] ? Fate::Kept : Fate::Painted;
        }
        // Runs before the row is rewritten, so that pixels it marks as painted keep their index
        // and are recorded in m_shown.
        ChangeTracker::paintShortGaps(fates);
        for (int x = 0; x < m_width; ++x) {
            if (fates[x] == Fate::Painted) {
                shown[x] = row[x];
                paintsAnything = true;
            } else {
                row[x] = m_transparent;
            }
        }
    }
    // A wipe counts even when nothing is painted after it: the picture has become wholly
    // transparent, and the frame must say so.
    if (paintsAnything || frame.clearsScreen)
        frame.indices = std::move(indices);
    return frame;
}

} // namespace gifenc
