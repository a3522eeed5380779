/*
 * Finds the highest level whose size fits a budget, assuming that sizes grow with the level.
 * record narrows two bounds, the highest level that fits and the lowest that is too large, and
 * next derives the following trial from them without changing state.
 */
#include "engine/fit/QualityBisection.h"

#include <algorithm>

QualityBisection::QualityBisection(int lowest, int highest, qint64 budget, int maxTrials)
    : m_lowest(std::min(lowest, highest)), m_highest(std::max(lowest, highest)), m_budget(budget),
      m_maxTrials(maxTrials) {}

std::optional<int> QualityBisection::next() const {
    if (m_trials >= m_maxTrials || m_lowestTooLarge)
        return std::nullopt;
    if (!m_fitsUpTo && !m_tooLargeFrom)
        return m_highest;
    // The top was too large, so the bottom is tried next; a range of one level has nothing left to
    // try.
    if (!m_fitsUpTo)
        return m_tooLargeFrom && *m_tooLargeFrom > m_lowest ? std::optional(m_lowest)
                                                            : std::nullopt;
    const int low = *m_fitsUpTo;                             // fits
    const int high = m_tooLargeFrom.value_or(m_highest + 1); // too large, or past the top
    if (high - low <= 1)
        return std::nullopt;
    // Strictly between the bounds: with 1 fitting and 88 too large it gives 44, and if that fits,
    // 66.
    return low + (high - low) / 2;
}

void QualityBisection::record(int level, qint64 bytes) {
    ++m_trials;
    if (!m_smallest || bytes < m_smallest->bytes)
        m_smallest = Trial{level, bytes};
    if (bytes <= m_budget) {
        if (!m_fitsUpTo || level > *m_fitsUpTo)
            m_fitsUpTo = level;
        if (!m_best || level > m_best->level)
            m_best = Trial{level, bytes};
    } else {
        if (!m_tooLargeFrom || level < *m_tooLargeFrom)
            m_tooLargeFrom = level;
        if (level <= m_lowest)
            m_lowestTooLarge = true;
    }
}
