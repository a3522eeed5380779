#include "FrameQuantiser.h"

#include "ClipPalette.h"
#include "EncodeError.h"
#include "Opacity.h"
#include "QuantiserHandles.h"

namespace gifenc {

IndexedFrame FrameQuantiser::quantise(const FrameChanges& changes) const {
    const size_t pixels = static_cast<size_t>(changes.width) * changes.height;
    IndexedFrame frame;
    frame.clearsScreen = changes.clearsScreen;
    if (changes.paintedCount == 0) {
        if (frame.clearsScreen) { // an all-transparent picture after a wipe
            frame.indices.assign(pixels, 0);
            frame.palette.assign(2, PaletteColor{});
            frame.transparentIndex = 0;
        }
        return frame;
    }

    QuantiserAttributes attributes(liq_attr_create());
    if (!attributes)
        throw EncodeError("the colour quantiser could not be set up");
    // As many colours as the quality gives a clip's palette, and the highest aim: a quality
    // aim alone left low qualities with a handful of colours per frame and larger files than
    // ffmpeg's palette at the same likeness.
    liq_set_max_colors(attributes.get(), ClipPalette::colorsFor(m_quality));
    liq_set_quality(attributes.get(), 0, 100);
    liq_set_speed(attributes.get(), 6);

    QuantiserImage image(liq_image_create_rgba(attributes.get(), changes.pixels.data(),
                                               changes.width, changes.height, 0));
    if (!image)
        throw EncodeError("the colour quantiser could not take a frame");
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(image.get(), attributes.get(), &rawResult) != LIQ_OK || !rawResult)
        throw EncodeError("the colour quantiser failed on a frame");
    QuantiserResult result(rawResult);
    // No dithering: on every kind of clip measured (screens, photos, fractals, grain) its noise
    // cost bytes and lowered the likeness (SSIM) at once, and it keeps colours from staying put.
    liq_set_dithering_level(result.get(), 0.0f);

    frame.indices.resize(pixels);
    if (liq_write_remapped_image(result.get(), image.get(), frame.indices.data(), pixels) != LIQ_OK)
        throw EncodeError("the colour quantiser failed on a frame");

    // Pixels left alone come back as the palette's transparent entry.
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
    if (frame.transparentIndex >= 0) {
        for (uint8_t& index : frame.indices)
            index = remap[index];
    }
    return frame;
}

} // namespace gifenc
