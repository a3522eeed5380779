#include "FrameQuantiser.h"

#include "EncodeError.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <libimagequant.h>

namespace gifenc {

namespace {

constexpr uint8_t opaqueAlpha = 128; // GIF has no partial transparency: this and above is solid

struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

bool isClose(const uint8_t* a, const uint8_t* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

} // namespace

int FrameQuantiser::unchangedTolerance(int quality) {
    return 1 + (100 - quality) / 8;
}

float FrameQuantiser::ditherLevel(int quality) {
    return quality >= 50 ? 1.0f : 0.5f + quality / 100.0f;
}

FrameQuantiser::FrameQuantiser(int width, int height, int quality)
    : m_width(width), m_height(height), m_quality(quality), m_attributes(liq_attr_create()),
      m_painted(static_cast<size_t>(width) * height * 4, 0),
      m_input(static_cast<size_t>(width) * height * 4, 0) {
    if (!m_attributes)
        throw EncodeError("the colour quantiser could not be set up");
    liq_set_max_colors(m_attributes, 256);
    // No lower bound: a frame that cannot reach the target still gets the best palette there is.
    liq_set_quality(m_attributes, 0, quality);
    liq_set_speed(m_attributes, 6);
}

FrameQuantiser::~FrameQuantiser() {
    liq_attr_destroy(m_attributes);
}

IndexedFrame FrameQuantiser::quantise(const std::vector<uint8_t>& rgba) {
    const size_t pixels = static_cast<size_t>(m_width) * m_height;
    IndexedFrame frame;

    // A pixel the source makes transparent cannot be shown by leaving an old colour there:
    // the screen is wiped and painted afresh.
    for (size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] < opaqueAlpha && m_painted[i * 4 + 3] != 0) {
            frame.clearsScreen = true;
            std::fill(m_painted.begin(), m_painted.end(), 0);
            break;
        }
    }

    const int tolerance = unchangedTolerance(m_quality);
    size_t toPaint = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* source = &rgba[i * 4];
        const uint8_t* painted = &m_painted[i * 4];
        uint8_t* input = &m_input[i * 4];
        const bool keep =
            source[3] < opaqueAlpha || (painted[3] != 0 && isClose(source, painted, tolerance));
        if (keep) {
            input[0] = input[1] = input[2] = input[3] = 0;
        } else {
            input[0] = source[0];
            input[1] = source[1];
            input[2] = source[2];
            input[3] = 255;
            ++toPaint;
        }
    }
    if (toPaint == 0) {
        if (frame.clearsScreen) { // an all-transparent picture after a wipe
            frame.indices.assign(pixels, 0);
            frame.palette.resize(2);
            frame.transparentIndex = 0;
        }
        return frame;
    }

    std::unique_ptr<liq_image, ImageDeleter> image(
        liq_image_create_rgba(m_attributes, m_input.data(), m_width, m_height, 0));
    if (!image)
        throw EncodeError("the colour quantiser could not take a frame");
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(image.get(), m_attributes, &rawResult) != LIQ_OK || !rawResult)
        throw EncodeError("the colour quantiser failed on a frame");
    std::unique_ptr<liq_result, ResultDeleter> result(rawResult);
    liq_set_dithering_level(result.get(), ditherLevel(m_quality));

    frame.indices.resize(pixels);
    if (liq_write_remapped_image(result.get(), image.get(), frame.indices.data(), pixels) != LIQ_OK)
        throw EncodeError("the colour quantiser failed on a frame");

    const liq_palette* palette = liq_get_palette(result.get());
    uint8_t remap[256];
    frame.palette.resize(palette->count);
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& color = palette->entries[i];
        remap[i] = static_cast<uint8_t>(i);
        if (color.a < opaqueAlpha) {
            if (frame.transparentIndex < 0)
                frame.transparentIndex = static_cast<int>(i);
            remap[i] = static_cast<uint8_t>(frame.transparentIndex);
        }
        frame.palette[i] = {color.r, color.g, color.b};
    }

    for (size_t i = 0; i < pixels; ++i) {
        uint8_t& index = frame.indices[i];
        index = remap[index];
        if (index == frame.transparentIndex)
            continue;
        std::copy_n(&rgba[i * 4], 3, &m_painted[i * 4]);
        m_painted[i * 4 + 3] = 255;
    }
    return frame;
}

} // namespace gifenc
