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
// A histogram holds only so many distinct colours (over about 1.2 million at speed 6); past
// that libimagequant rounds every colour coarser, and a clip's palette lost much of its likeness
// (six seconds of a fractal zoom at 480 px: 0.70 SSIM at 42 colours, against 0.80 from every
// second picture). So a long clip is sampled evenly down to about this many pixels; sampling a
// shorter clip made its palette worse, not better.
constexpr int64_t pixelBudget = 8'000'000;

} // namespace

int ClipPalette::colorsFor(int quality) {
    const double share = std::clamp(quality, 1, 100) / 100.0;
    return 2 + static_cast<int>(std::lround((largestPalette - 2) * share * share));
}

ClipPalette::Gathering::Gathering(int colors, int speed) : attributes(liq_attr_create()) {
    if (!attributes)
        throw EncodeError("the colour quantiser could not be set up");
    liq_set_max_colors(attributes.get(), colors);
    // No lower bound, and the highest aim: the number of colours alone follows the quality.
    liq_set_quality(attributes.get(), 0, 100);
    liq_set_speed(attributes.get(), speed);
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

// The full palette is made slower than libimagequant's default: from speed 5 up, a clip that
// zooms from a wide view deep into detail (six seconds of a fractal) got a palette of 0.81 SSIM
// against 0.93 at 4, as its histogram outgrew the limit those speeds set. Smaller palettes keep
// the default: at 4 they lost likeness on the shorter clips.
ClipPalette::ClipPalette(int quality, int64_t expectedPixels)
    : m_full(largestPalette, 4),
      m_sampling(std::max<int64_t>(1, (expectedPixels + pixelBudget - 1) / pixelBudget)) {
    if (const int colors = colorsFor(quality); colors < largestPalette)
        m_reduced.emplace(colors, 6);
}

void ClipPalette::add(const std::vector<uint8_t>& rgba, int width, int height) {
    // The full palette only judges the clip, so a sample of its pictures does.
    const int64_t picture = m_pictures++;
    if (picture % m_sampling != 0)
        return;
    if (!m_reduced || picture / m_sampling % fullPaletteSampling == 0)
        m_full.add(rgba, width, height);
    if (m_reduced)
        m_reduced->add(rgba, width, height);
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
