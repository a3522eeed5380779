#pragma once

#include <QtGlobal>

#include <optional>

// How a video is encoded to fit a budget: the bitrate follows from the budget less the
// container's overhead and the sound, spread over the duration; a picture too large for that
// bitrate steps down to 1080, 720 and then 480 lines; an encode that overshoots is made again
// with the bitrate lowered by the overshoot, one that leaves much of the budget unused with it
// raised, at most twice. Pure: the caller encodes (in two passes) and reports the size.
class VideoBitratePlan {
public:
    // Below this many bits per pixel and frame a smaller picture at the same bitrate looks
    // better (SSIM against the source, scaled back up) on most footage: on a fractal zoom and a
    // pan over a photo, 720 lines beat 1080 at every bitrate up to 0.045 bits per pixel of
    // 1080, and 480 beat 720 below about 0.045 of 720; only a sharp test pattern kept 1080 down
    // to 0.02.
    static constexpr double lowestBitsPerPixel = 0.04;
    // Below this at the smallest size nothing recognisable is left: the budget is impossible.
    static constexpr double uselessBitsPerPixel = 0.006;
    static constexpr int smallestVideoKbps = 16;
    // The container's overhead (indexes, headers, the sound's framing): a share and a floor.
    static constexpr double overheadShare = 0.02;
    static constexpr qint64 overheadBytes = 8 * 1024;
    // The share of the budget an encode aims at: two-pass encoders land within a few percent.
    static constexpr double aimShare = 0.96;
    // An encode below this share of the budget is made again with the bitrate raised.
    static constexpr double lowestGoodShare = 0.80;
    static constexpr int maxRetries = 2;
    static constexpr int shortSides[] = {1080, 720, 480};

    struct Source {
        double seconds = 0; // after trimming
        int width = 0;      // as shown
        int height = 0;
        double frameRate = 30; // of the result
        bool withSound = false;
    };

    struct Encode {
        int videoKbps = 0;
        int audioKbps = 0;            // 0 without sound
        std::optional<int> shortSide; // nothing keeps the picture's size
        friend bool operator==(const Encode&, const Encode&) = default;
    };

    VideoBitratePlan(const Source& source, qint64 budget);

    // The first encode; nothing when the source has no length or picture to plan with.
    std::optional<Encode> first();
    // After an encode made `bytes`: the next encode, or nothing when the search is over (the
    // result fits well, the retries are spent or the bitrate cannot go lower).
    std::optional<Encode> next(const Encode& last, qint64 bytes);
    // Whether the budget leaves less than a useful picture even at the smallest size.
    bool impossible() const { return m_impossible; }
    int retries() const { return m_retries; }

    // The sound's bitrate for a total bitrate: about an eighth of it, on common steps.
    static int audioKbpsFor(double totalKbps);
    // The largest of the picture's own short side and the steps below it at which the bitrate
    // keeps `lowestBitsPerPixel`; the smallest step when none does. Nothing keeps the size.
    static std::optional<int> shortSideFor(int videoKbps, int width, int height, double frameRate);
    static double bitsPerPixel(int videoKbps, int width, int height, double frameRate);

private:
    Encode encodeFor(double videoKbps, int audioKbps) const;

    Source m_source;
    qint64 m_budget;
    int m_retries = 0;
    bool m_impossible = false;
};
