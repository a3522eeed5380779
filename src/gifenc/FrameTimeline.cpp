#include "FrameTimeline.h"

#include <algorithm>
#include <cmath>

namespace gifenc {

namespace {
// Source timestamps are exact fractions turned into doubles; a frame that starts at the very
// moment a source picture appears must show that picture, not the one before.
constexpr double timeTolerance = 1e-4;
} // namespace

int64_t FrameTimeline::framesStartingBefore(double seconds) const {
    const double count = std::ceil((seconds - timeTolerance) * m_fps);
    return std::max<int64_t>(0, static_cast<int64_t>(count));
}

int64_t FrameTimeline::frameCountFor(double seconds) const {
    return std::max<int64_t>(1, std::llround(seconds * m_fps));
}

int64_t FrameTimeline::startCentiseconds(int64_t frame) const {
    return centiseconds(static_cast<double>(frame) / m_fps);
}

int64_t FrameTimeline::centiseconds(double seconds) {
    return std::llround(seconds * 100);
}

} // namespace gifenc
