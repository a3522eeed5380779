#pragma once

#include "QuantiserHandles.h"
#include "SharedPalette.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gifenc {

// Gathers the colours of every picture of a clip and picks one palette for all of them with
// libimagequant, for a quality from 1 to 100: a lower quality makes do with fewer colours.
class ClipPalette {
public:
    // `expectedPixels`: about how many pixels the clip's pictures hold together (0 when not
    // known), so that a long clip can be sampled.
    explicit ClipPalette(int quality, int64_t expectedPixels = 0);

    // An RGBA picture of the clip. Throws EncodeError when it cannot be taken.
    void add(const std::vector<uint8_t>& rgba, int width, int height);
    bool isEmpty() const { return m_pictures == 0; }
    // The palette for everything added. Throws EncodeError when none can be made.
    SharedPalette palette();

    // How close (0 to 100, libimagequant's scale) the best palette of 255 colours comes to every
    // picture added, known after palette(): lower the more colours the clip holds, and low when
    // its colours change too much for one palette to serve it.
    int fullPaletteQuality() const { return m_fullPaletteQuality; }

    // The number of colours for a quality: every step of quality gets more, so each gives a
    // distinct palette (unless the clip has fewer colours), and with it a distinct likeness
    // and size. They rise with the square of quality: the qualities people choose (50 to 90)
    // get 65 to 207 colours, enough for photographs, and the lowest few.
    static int colorsFor(int quality);

private:
    // The colours of the clip, gathered for a palette of up to a number of colours.
    // libimagequant turns a histogram into one palette only, so the full palette and the one for
    // the quality each have their own.
    struct Gathering {
        Gathering(int colors, int speed);
        QuantiserAttributes attributes;
        QuantiserHistogram histogram;
        void add(const std::vector<uint8_t>& rgba, int width, int height);
        QuantiserResult quantise();
    };

    Gathering m_full;
    std::optional<Gathering> m_reduced; // when the quality asks for fewer colours
    int64_t m_sampling;                 // every so many pictures are gathered
    int64_t m_pictures = 0;
    int m_fullPaletteQuality = 0;
};

} // namespace gifenc
