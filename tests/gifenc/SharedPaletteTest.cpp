#include "gifenc/SharedPalette.h"
#include "gifenc/PaletteChangeTracker.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using gifenc::IndexedFrame;
using gifenc::PaletteChangeTracker;
using gifenc::SharedPalette;

namespace {

constexpr uint8_t transparent = 9; // a palette of nine colours

// One row of indices written as text: a digit is a colour, 't' a pixel transparent in the source.
std::vector<uint8_t> indexRow(const std::string& row) {
    std::vector<uint8_t> indices;
    for (char pixel : row)
        indices.push_back(pixel == 't' ? transparent : uint8_t(pixel - '0'));
    return indices;
}

// A frame's pixels as text: the digit painted, '_' left as it is on screen.
std::string painted(const IndexedFrame& frame) {
    std::string row;
    for (uint8_t index : frame.indices)
        row += index == transparent ? '_' : char('0' + index);
    return row;
}

} // namespace

TEST(SharedPalette, EachPixelTakesItsNearestColourAndTransparentOnesTheFreeIndex) {
    const SharedPalette palette({{0, 0, 0}, {255, 255, 255}, {200, 0, 0}});
    EXPECT_EQ(palette.transparentIndex(), 3);
    const std::vector<uint8_t> rgba = {
        10,  12,  9,   255, // near black
        250, 240, 247, 255, // near white
        180, 40,  30,  200, // near red, opaque enough
        182, 38,  29,  255, // a neighbour of it, same colour
        255, 255, 255, 0,   // transparent whatever its colour
        150, 150, 150, 255, // nearer white than black or red
    };
    EXPECT_EQ(palette.indicesOf(rgba), (std::vector<uint8_t>{0, 1, 2, 2, 3, 1}));
}

TEST(SharedPalette, APictureWithMoreColoursThanTheLookupKeepsStillMapsEveryPixel) {
    // 1,052,672 pixels, each a colour of its own: more than the per-picture lookup holds.
    const SharedPalette palette({{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {90, 90, 90}});
    std::vector<uint8_t> rgba;
    const uint32_t pixels = (uint32_t(1) << 20) + 4096;
    rgba.reserve(size_t(pixels) * 4);
    for (uint32_t i = 0; i < pixels; ++i)
        rgba.insert(rgba.end(), {uint8_t(i), uint8_t(i >> 8), uint8_t((i >> 16) * 15), 255});
    auto plainSearch = [&](const uint8_t* pixel) {
        int best = 0, bestDistance = 1 << 30;
        for (size_t c = 0; c < palette.colors().size(); ++c) {
            const auto& color = palette.colors()[c];
            const int r = pixel[0] - color.red, g = pixel[1] - color.green,
                      b = pixel[2] - color.blue;
            if (r * r + g * g + b * b < bestDistance) {
                bestDistance = r * r + g * g + b * b;
                best = static_cast<int>(c);
            }
        }
        return best;
    };
    const std::vector<uint8_t> indices = palette.indicesOf(rgba);
    ASSERT_EQ(indices.size(), pixels);
    size_t wrong = 0;
    for (size_t i = 0; i < indices.size(); ++i)
        wrong += indices[i] != plainSearch(&rgba[i * 4]);
    EXPECT_EQ(wrong, 0u);
}

TEST(PaletteChangeTracker, PaintsWhatChangedIndexAndLeavesLongStillStretches) {
    struct Case {
        const char* first;
        const char* second;
        const char* expected; // the second frame; "" when it changes nothing
    };
    const Case cases[] = {
        {"0000", "0000", ""}, // however narrow the picture
        // twelve unchanged pixels between changes are left, eleven are painted again
        {"00000000000000000000", "11110000000000001111", "1111____________1111"},
        {"0000000000000000000", "1111000000000001111", "1111000000000001111"},
        // transparent source pixels stay transparent
        {"tt0000000000000000", "tt1000000000000000", "__1_______________"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        const int width = static_cast<int>(std::string(c.first).size());
        PaletteChangeTracker tracker(width, 1, transparent);
        const IndexedFrame first = tracker.changesIn(indexRow(c.first));
        std::string everything = c.first; // the first frame paints every opaque pixel
        std::replace(everything.begin(), everything.end(), 't', '_');
        EXPECT_EQ(painted(first), everything);
        const IndexedFrame second = tracker.changesIn(indexRow(c.second));
        EXPECT_EQ(painted(second), c.expected);
        EXPECT_EQ(second.changesNothing(), std::string(c.expected).empty());
        EXPECT_TRUE(second.usesSharedPalette);
        EXPECT_EQ(second.transparentIndex, transparent);
    }
}

TEST(PaletteChangeTracker, APaintedPixelTurningTransparentWipesTheScreenAndRepaintsAll) {
    PaletteChangeTracker tracker(16, 1, transparent);
    tracker.changesIn(indexRow("1111111111111111"));
    const IndexedFrame wiped = tracker.changesIn(indexRow("t111111111111111"));
    EXPECT_TRUE(wiped.clearsScreen);
    EXPECT_EQ(painted(wiped), "_111111111111111");
    // Afterwards the screen holds what was painted: the same picture changes nothing.
    EXPECT_TRUE(tracker.changesIn(indexRow("t111111111111111")).changesNothing());
}
