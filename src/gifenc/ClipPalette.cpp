#include "ClipPalette.h"

#include "EncodeError.h"

#include <algorithm>
#include <memory>

#include <libimagequant.h>

namespace gifenc {

namespace {

constexpr uint8_t opaqueAlpha = 128;

struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

} // namespace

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
    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(m_attributes, rgba.data(), width, height, 0));
    if (!image || liq_histogram_add_image(m_histogram, m_attributes, image.get()) != LIQ_OK)
        throw EncodeError("the colour quantiser could not take a frame");
    ++m_pictures;
}

SharedPalette ClipPalette::palette() {
    liq_result* rawResult = nullptr;
    if (liq_histogram_quantize(m_histogram, m_attributes, &rawResult) != LIQ_OK || !rawResult)
        throw EncodeError("the colour quantiser failed on the clip");
    std::unique_ptr<liq_result, ResultDeleter> result(rawResult);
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
