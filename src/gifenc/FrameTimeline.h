#pragma once

#include <cstdint>

namespace gifenc {

// A constant frame rate laid over the source's own timing: output frame k starts at k / fps
// seconds and shows the source picture that is on screen at that moment, so source frames are
// dropped or repeated as the rate needs. GIF delays count hundredths of a second; frame starts
// are rounded to those one by one, so the delays add up to the whole length without drift.
class FrameTimeline {
public:
    explicit FrameTimeline(double fps) : m_fps(fps) {}

    // How many output frames start before `seconds` (counted from the first source frame).
    int64_t framesStartingBefore(double seconds) const;
    // How many output frames a clip of this length gets: at least one.
    int64_t frameCountFor(double seconds) const;
    // When output frame k starts, in hundredths of a second.
    int64_t startCentiseconds(int64_t frame) const;

    static int64_t centiseconds(double seconds);

private:
    double m_fps;
};

} // namespace gifenc
