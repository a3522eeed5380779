/*
 * Works through a picture row by row: each pixel gets a fate from its alpha and its distance to
 * the colour in m_painted, short kept stretches are turned back into painted ones, and only then
 * are the output and m_painted written. m_painted carries over from one call to the next, so
 * pictures must come in display order, each with the size given to the constructor.
 */
#include "ChangeTracker.h"

#include "Opacity.h"

#include <algorithm>
#include <cstdlib>

namespace gifenc {

namespace {

bool isClose(const uint8_t* a, const uint8_t* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

} // namespace

// Takes the largest channel difference to the four direct neighbours, adds one and caps the sum at
// m_tolerance. At quality 90 the cap is 5: a flat area allows 1, a neighbour 2 away allows 3, and
// one 4 or more away allows the full 5.
int ChangeTracker::toleranceAt(const std::vector<uint8_t>& rgba, int x, int y) const {
    if (m_quality < detailAwareFrom)
        return m_tolerance;
    const uint8_t* pixel = &rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    int detail = 0;
    auto compare = [&](int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
            return;
        const uint8_t* neighbour = &rgba[(static_cast<size_t>(ny) * m_width + nx) * 4];
        for (int c = 0; c < 3; ++c)
            detail = std::max(detail, std::abs(pixel[c] - neighbour[c]));
    };
    compare(x - 1, y);
    compare(x + 1, y);
    compare(x, y - 1);
    compare(x, y + 1);
    return std::min(m_tolerance, 1 + detail);
}

// Kept and transparent pixels side by side form one stretch. Between painted pixels, 8 kept and 4
// transparent make 12 and stay, while 8 and 3 make 11, so those 8 are painted.
void ChangeTracker::paintShortGaps(std::vector<PixelFate>& row) {
    const size_t width = row.size();
    size_t x = 0;
    while (x < width) {
        if (row[x] == PixelFate::Painted) {
            ++x;
            continue;
        }
        size_t end = x;
        while (end < width && row[end] != PixelFate::Painted)
            ++end;
        // A row with nothing painted has no strings to cut, however short it is.
        const bool wholeRow = x == 0 && end == width;
        if (end - x < shortestKeptRun && !wholeRow) {
            for (size_t i = x; i < end; ++i)
                if (row[i] == PixelFate::Kept)
                    row[i] = PixelFate::Painted;
        }
        x = end;
    }
}

// The division drops the remainder: quality 100 gives 3, 90 gives 5, 50 gives 13 and 1 gives 22.
int ChangeTracker::unchangedTolerance(int quality) {
    return 3 + (100 - quality) / 5;
}

ChangeTracker::ChangeTracker(int width, int height, int quality)
    : m_width(width), m_height(height), m_quality(quality),
      m_tolerance(unchangedTolerance(quality)),
      m_painted(static_cast<size_t>(width) * height * 4, 0) {}

FrameChanges ChangeTracker::changesIn(const std::vector<uint8_t>& rgba) {
    const size_t pixels = static_cast<size_t>(m_width) * m_height;
    FrameChanges changes;
    changes.width = m_width;
    changes.height = m_height;
    changes.pixels.resize(pixels * 4);

    // A pixel the source makes transparent cannot be shown by leaving an old colour there:
    // the screen is wiped and painted afresh.
    for (size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] < opaqueAlpha && m_painted[i * 4 + 3] != 0) {
            changes.clearsScreen = true;
            // With every alpha back at 0 no pixel can be kept in this picture, so all opaque ones
            // are painted again. One wipe covers the whole screen, which is why the search stops.
            std::fill(m_painted.begin(), m_painted.end(), 0);
            break;
        }
    }

    std::vector<PixelFate> fates(static_cast<size_t>(m_width));
    for (int y = 0; y < m_height; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* source = &rgba[(rowStart + x) * 4];
            const uint8_t* painted = &m_painted[(rowStart + x) * 4];
            // The full tolerance is checked first, so the neighbours are looked at only for the
            // few pixels it lets stay.
            if (source[3] < opaqueAlpha)
                fates[x] = PixelFate::Transparent;
            else if (painted[3] != 0 && isClose(source, painted, m_tolerance) &&
                     isClose(source, painted, toleranceAt(rgba, x, y)))
                fates[x] = PixelFate::Kept;
            else
                fates[x] = PixelFate::Painted;
        }
        // This has to come before the loop below, which records as painted just what the frame
        // really paints.
        paintShortGaps(fates);
        for (int x = 0; x < m_width; ++x) {
            uint8_t* out = &changes.pixels[(rowStart + x) * 4];
            // A kept pixel leaves m_painted alone, so drift adds up from the last painted colour:
            // with a tolerance of 5, a channel painted at 100 is kept at 102 and 104 and painted
            // at 106.
            if (fates[x] != PixelFate::Painted) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const uint8_t* source = &rgba[(rowStart + x) * 4];
            uint8_t* painted = &m_painted[(rowStart + x) * 4];
            out[0] = painted[0] = source[0];
            out[1] = painted[1] = source[1];
            out[2] = painted[2] = source[2];
            // Partly transparent sources that pass the opacity test become fully opaque, and in
            // m_painted the alpha marks the pixel as painted.
            out[3] = painted[3] = 255;
            ++changes.paintedCount;
        }
    }
    return changes;
}

} // namespace gifenc
