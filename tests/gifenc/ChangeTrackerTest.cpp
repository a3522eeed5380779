#include "gifenc/ChangeTracker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using gifenc::ChangeTracker;

namespace {

// One row of pixels written as text: '.' a pixel whose colour stays put, 'c' one whose colour
// changes, 't' one transparent in the source.
std::vector<uint8_t> rowPicture(const std::string& row, bool second) {
    std::vector<uint8_t> rgba;
    for (char pixel : row) {
        const uint8_t grey = second && pixel == 'c' ? 200 : 100;
        rgba.insert(rgba.end(), {grey, grey, grey, uint8_t(pixel == 't' ? 0 : 255)});
    }
    return rgba;
}

// The second frame's changes as text: 'P' painted, '_' left as it is on screen.
std::string secondFrame(const std::string& row) {
    ChangeTracker tracker(static_cast<int>(row.size()), 1, 90);
    tracker.changesIn(rowPicture(row, false));
    const gifenc::FrameChanges changes = tracker.changesIn(rowPicture(row, true));
    std::string fates;
    for (size_t x = 0; x < row.size(); ++x)
        fates += changes.pixels[x * 4 + 3] != 0 ? 'P' : '_';
    return fates;
}

} // namespace

TEST(ChangeTracker, ShortStillStretchesBetweenChangesArePaintedLongOnesLeft) {
    struct Case {
        const char* row;
        const char* expected;
    };
    const Case cases[] = {
        // eleven still pixels between changes: cheaper to paint than to cut the row
        {"cccc...........cccc", "PPPPPPPPPPPPPPPPPPP"},
        // twelve or more are left as they are
        {"cccc............cccc", "PPPP____________PPPP"},
        // at either end of the row too
        {"...cccccccc", "PPPPPPPPPPP"},
        {"cccc"
         "............",
         "PPPP____________"},
        // pixels the source makes transparent stay so, and count in the stretch
        {"ccc.t.ccc", "PPPP_PPPP"},
        {"cc......tttttt..cc", "PP______________PP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondFrame(c.row), c.expected) << c.row;
}

TEST(ChangeTracker, AStillPictureIsPaintedOnceThenLeftAlone) {
    ChangeTracker tracker(64, 3, 90);
    std::vector<uint8_t> picture(64 * 3 * 4, 255);
    EXPECT_EQ(tracker.changesIn(picture).paintedCount, 64u * 3);
    EXPECT_EQ(tracker.changesIn(picture).paintedCount, 0u);
}

TEST(ChangeTracker, AtHighQualityASmallDriftIsPaintedInFlatAreasAndLeftInDetailedOnes) {
    // A row of 40 pixels, flat or striped, whose every pixel then drifts by 4: within the
    // tolerance of either quality, but in a flat area only the lower quality lets it pass.
    auto paintedAfterDrift = [](int quality, bool striped) {
        ChangeTracker tracker(40, 1, quality);
        std::vector<uint8_t> picture;
        for (int x = 0; x < 40; ++x) {
            const uint8_t grey = striped && x % 2 ? 160 : 100;
            picture.insert(picture.end(), {grey, grey, grey, 255});
        }
        tracker.changesIn(picture);
        for (size_t i = 0; i < picture.size(); i += 4)
            picture[i] = picture[i + 1] = picture[i + 2] = uint8_t(picture[i] + 4);
        return tracker.changesIn(picture).paintedCount;
    };
    ASSERT_GE(ChangeTracker::unchangedTolerance(90), 4);
    EXPECT_EQ(paintedAfterDrift(90, false), 40u);
    EXPECT_EQ(paintedAfterDrift(90, true), 0u);
    EXPECT_EQ(paintedAfterDrift(ChangeTracker::detailAwareFrom - 10, false), 0u);
}
