#include "ClipPalette.h"

#include "EncodeError.h"
#include "Opacity.h"
#include "QuantiserHandles.h"

#include <algorithm>

namespace gifenc {

int ClipPalette::targetFor(int quality) {
    return std::max(1, quality * 7 / 10);
}

ClipPalette::ClipPalette(int quality) {
    m_attributes = liq_attr_create();
    if (!m_attributes)
        throw EncodeError("the colour quantiser could not be set up");
    liq_set_max_colors(m_attributes, 255); // one index stays free for "unchanged"
    // No lower bound: a clip that cannot reach the target still gets the best palette there is.
    liq_set_quality(m_attributes, 0, targetFor(quality));
    liq_set_speed(m_attributes, 6);
    m_histogram = liq_histogram_create(m_attributes);
    if (!m_histogram) {
        liq_attr_destroy(m_attributes);
        throw EncodeError("the colour quantiser could not be set up");
    }
}

ClipPalette::~ClipPalette() {
    liq_histogram_destroy(m_histogram);
    liq_attr_destroy(m_attributes);
}

void ClipPalette::add(const std::vector<uint8_t>& rgba, int width, int height) {
    // The histogram keeps counts, not the picture: the image only lives for the call.
    QuantiserImage image(liq_image_create_rgba(m_attributes, rgba.data(), width, height, 0));
    if (!image || liq_histogram_add_image(m_histogram, m_attributes, image.get()) != LIQ_OK)
        throw EncodeError("the colour quantiser could not take a frame");
    ++m_pictures;
}

SharedPalette ClipPalette::palette() {
    liq_result* rawResult = nullptr;
    if (liq_histogram_quantize(m_histogram, m_attributes, &rawResult) != LIQ_OK || !rawResult)
        throw EncodeError("the colour quantiser failed on the clip");
    QuantiserResult result(rawResult);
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
