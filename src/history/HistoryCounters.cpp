/*
 * Adds, loads and stores the lifetime counters by looping over one table that pairs a preference
 * with the member holding its value. A counter without a row there would be neither added, read
 * nor written. Sums go through saturatingSum(), so they stop at the 64-bit limits.
 */
#include "history/HistoryCounters.h"

#include "settings/Preferences.h"

#include <array>
#include <limits>
#include <utility>

namespace {

using Field = qint64 HistoryCounters::*;

// Built once, on first use. It holds addresses and member pointers, not values, so it serves any
// HistoryCounters object.
const std::array<std::pair<const Preference<qint64>*, Field>, 5>& fields() {
    static const std::array<std::pair<const Preference<qint64>*, Field>, 5> table{{
        {&prefs::videoCompressed, &HistoryCounters::videoCompressed},
        {&prefs::imageCompressed, &HistoryCounters::imageCompressed},
        {&prefs::gifConverted, &HistoryCounters::gifConverted},
        {&prefs::gifCompressed, &HistoryCounters::gifCompressed},
        {&prefs::sizeReduced, &HistoryCounters::sizeReduced},
    }};
    return table;
}

} // namespace

qint64 HistoryCounters::saturatingSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    // Overflow needs operands of the same sign, so the sign of b tells which limit was passed: the
    // maximum plus 1 stays the maximum.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 HistoryCounters::totalCompressed() const {
    return saturatingSum(saturatingSum(videoCompressed, imageCompressed), gifCompressed);
}

HistoryCounters& HistoryCounters::operator+=(const HistoryCounters& other) {
    for (const auto& [preference, field] : fields())
        this->*field = saturatingSum(this->*field, other.*field);
    return *this;
}

HistoryCounters HistoryCounters::read() {
    HistoryCounters counters;
    for (const auto& [preference, field] : fields()) {
        // Counts never go below zero: a stored negative value is not a count.
        const qint64 stored = preference->read();
        counters.*field = stored >= 0 ? stored : preference->defaultFor();
    }
    return counters;
}

void HistoryCounters::writeChangesSince(const HistoryCounters& before) const {
    for (const auto& [preference, field] : fields())
        if (this->*field != before.*field)
            preference->write(this->*field);
}
