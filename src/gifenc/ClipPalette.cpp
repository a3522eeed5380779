#include "ClipPalette.h"

#include "EncodeError.h"
#include "Opacity.h"
#include "QuantiserHandles.h"

#include <algorithm>
#include <cmath>

namespace gifenc {

namespace {

// One index stays free for "unchanged".
constexpr int largestPalette = 255;
// Where the full palette only tells whether one palette can serve the clip, it sees every so
// many pictures: a clip's colours change over seconds, not from one frame to the next.
constexpr int64_t fullPaletteSampling = 4;

} // namespace

int ClipPalette::colorsFor(int quality) {
    const double share = std::clamp(quality, 1, 100) / 100.0;
    return 2 + static_cast<int>(std::lround((largestPalette - 2) * share * share));
}

ClipPalette::Gathering::Gathering(int colors) : attributes(liq_attr_create()) {
    if (!attributes)
        throw EncodeError("the colour quantiser could not be set up");
    liq_set_max_colors(attributes.get(), colors);
    // No lower bound, and the highest aim: the number of colours alone follows the quality.
    liq_set_quality(attributes.get(), 0, 100);
    liq_set_speed(attributes.get(), 6);
    histogram.reset(liq_histogram_create(attributes.get()));
    if (!histogram)
        throw EncodeError("the colour quantiser could not be set up");
}

void ClipPalette::Gathering::add(const std::vector<uint8_t>& rgba, int width, int height) {
    // The histogram keeps counts, not the picture: the image only lives for the call.
    QuantiserImage image(liq_image_create_rgba(attributes.get(), rgba.data(), width, height, 0));
    if (!image || liq_histogram_add_image(histogram.get(), attributes.get(), image.get()) != LIQ_OK)
        throw EncodeError("the colour quantiser could not take a frame");
}

QuantiserResult ClipPalette::Gathering::quantise() {
    liq_result* result = nullptr;
    if (liq_histogram_quantize(histogram.get(), attributes.get(), &result) != LIQ_OK || !result)
        throw EncodeError("the colour quantiser failed on the clip");
    return QuantiserResult(result);
}

ClipPalette::ClipPalette(int quality) : m_full(largestPalette) {
    if (const int colors = colorsFor(quality); colors < largestPalette)
        m_reduced.emplace(colors);
}

void ClipPalette::add(const std::vector<uint8_t>& rgba, int width, int height) {
    // The full palette only judges the clip, so a sample of its pictures does.
    if (!m_reduced || m_pictures % fullPaletteSampling == 0)
        m_full.add(rgba, width, height);
    if (m_reduced)
        m_reduced->add(rgba, width, height);
    ++m_pictures;
}

SharedPalette ClipPalette::palette() {
    // The full palette tells how well one palette can serve the clip at all.
    QuantiserResult result = m_full.quantise();
    m_fullPaletteQuality = liq_get_quantization_quality(result.get());
    if (m_reduced)
        result = m_reduced->quantise();
    const liq_palette* palette = liq_get_palette(result.get());
    std::vector<PaletteColor> colors;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& color = palette->entries[i];
        if (color.a >= opaqueAlpha) // transparent source pixels get the transparent index
            colors.push_back({color.r, color.g, color.b});
    }
    if (colors.empty()) // a clip transparent throughout
        colors.push_back({});
    return SharedPalette(std::move(colors));
}

} // namespace gifenc
