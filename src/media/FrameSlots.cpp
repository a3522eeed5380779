#include "media/FrameSlots.h"

#include <algorithm>

namespace {

using Wide = __int128;

// floor(a / b) for b > 0.
Wide floorDivide(Wide a, Wide b) {
    const Wide quotient = a / b;
    return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

// a / b rounded to the nearest whole number, half up, for b > 0.
Wide roundDivide(Wide a, Wide b) {
    return floorDivide(2 * a + b, 2 * b);
}

Wide distance(Wide a, Wide b) {
    return a > b ? a - b : b - a;
}

// The better of two frames at these distances from their target: the nearer, on a tie the
// earlier.
bool better(Wide candidateDistance, Wide currentDistance, int64_t candidate, int64_t current) {
    return candidateDistance < currentDistance ||
           (candidateDistance == currentDistance && candidate < current);
}

} // namespace

FrameSlots::FrameSlots(Ratio rate, Ratio timeBase)
    : m_rate(rate), m_timeBase(timeBase), m_ticksNum(Wide(rate.den) * timeBase.den),
      m_ticksDen(Wide(rate.num) * timeBase.num) {}

Ratio FrameSlots::slotRate(Ratio requested, std::optional<Ratio> sourceRate) {
    if (!sourceRate || sourceRate->num <= 0 || sourceRate->den <= 0)
        return requested;
    const bool sourceSlower =
        Wide(sourceRate->num) * requested.den < Wide(requested.num) * sourceRate->den;
    return sourceSlower ? *sourceRate : requested;
}

int64_t FrameSlots::slotOf(int64_t ticks) const {
    return int64_t(roundDivide(Wide(std::max<int64_t>(ticks, 0)) * m_ticksDen, m_ticksNum));
}

bool FrameSlots::isNearer(int64_t slot, int64_t candidate, int64_t current) const {
    // Both sides scaled by m_ticksDen, so the slot's place is a whole number too.
    const Wide target = Wide(slot) * m_ticksNum;
    return better(distance(Wide(candidate) * m_ticksDen, target),
                  distance(Wide(current) * m_ticksDen, target), candidate, current);
}

int64_t FrameSlots::slotCountFor(int64_t lengthTicks) const {
    return std::max<int64_t>(1, slotOf(lengthTicks));
}

int64_t FrameSlots::startCentiseconds(int64_t slot) const {
    return int64_t(floorDivide(Wide(100) * slot * m_rate.den, m_rate.num));
}

int64_t FrameSlots::endCentiseconds(int64_t slots, int64_t lengthTicks) const {
    const int64_t slotsEnd = startCentiseconds(slots);
    // Compared in centiseconds times the time base's denominator, so all of it stays exact: the
    // clip's length, how far that is from the slots' end, and one tick of the stream.
    const Wide length = Wide(100) * lengthTicks * m_timeBase.num;
    const Wide den = m_timeBase.den;
    const Wide off = distance(length, Wide(slotsEnd) * den);
    const bool onTheSlots = 2 * off < den || off <= Wide(100) * m_timeBase.num;
    const int64_t end = onTheSlots ? slotsEnd : int64_t(roundDivide(length, den));
    return std::max(end, startCentiseconds(slots - 1) + 1);
}

bool FrameSlots::isNearerTo(int64_t target, int64_t candidate, int64_t current) {
    return better(distance(candidate, target), distance(current, target), candidate, current);
}
