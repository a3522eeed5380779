/*
 * Runs one quality bisection per picture size and moves to a smaller size only when even the
 * lowest quality does not fit. record feeds the current bisection, copies its best result, and on
 * such a failure picks the next size and starts a new bisection; next just passes on what the
 * current one proposes. The trial limit is shared by all sizes.
 */
#include "engine/fit/PhotoFitSearch.h"

PhotoFitSearch::PhotoFitSearch(int lowestLevel, int highestLevel, ImageDimension dimension,
                               qint64 budget)
    : m_lowest(lowestLevel), m_highest(highestLevel), m_budget(budget), m_dimension(dimension),
      m_smaller(smallerSizes(dimension)), m_search(lowestLevel, highestLevel, budget, maxTrials) {}

QList<ImageDimension> PhotoFitSearch::smallerSizes(ImageDimension dimension) {
    QList<ImageDimension> sizes;
    bool below = false;
    for (ImageDimension size : allCases<ImageDimension>()) { // largest first
        if (below)
            sizes.append(size);
        // Set after the check, so the starting size itself is left out; the smallest size gives an
        // empty list.
        below = below || size == dimension;
    }
    return sizes;
}

std::optional<PhotoFitSearch::Step> PhotoFitSearch::next() const {
    if (m_trials >= maxTrials)
        return std::nullopt;
    if (const auto level = m_search.next())
        return Step{m_dimension, *level};
    return std::nullopt;
}

void PhotoFitSearch::record(const Step& step, qint64 bytes) {
    ++m_trials;
    if (!m_smallestBytes || bytes < *m_smallestBytes)
        m_smallestBytes = bytes;
    m_search.record(step.level, bytes);
    if (const auto found = m_search.best())
        if (!m_best || m_best->dimension != m_dimension || found->level > m_best->level) {
            m_best = Step{m_dimension, found->level};
            m_bestBytes = found->bytes;
        }
    if (!m_search.lowestTooLarge() || m_smaller.isEmpty())
        return;
    // Even the lowest quality is too large here: on to the largest smaller size whose
    // expected result (the size scales with the pixels) fits, or the smallest there is.
    const double current = sizeFactor(m_dimension);
    const qint64 lowestBytes = m_search.smallest()->bytes;
    ImageDimension chosen = m_smaller.last();
    for (ImageDimension size : std::as_const(m_smaller)) {
        const double share = sizeFactor(size) / current;
        // The share counts twice, for width and height: 600,000 bytes at a share of 0.75 are
        // expected to become 337,500, which fits a budget of 400,000.
        if (double(lowestBytes) * share * share <= double(m_budget)) {
            chosen = size;
            break;
        }
    }
    // The chosen size and the larger ones skipped on the way leave the list, so no size is tried
    // twice.
    while (!m_smaller.isEmpty() && m_smaller.front() != chosen)
        m_smaller.removeFirst();
    m_smaller.removeFirst();
    m_dimension = chosen;
    // Sizes measured at the old dimension say nothing about the new one, so the bounds start
    // afresh with the trials that remain.
    m_search = QualityBisection(m_lowest, m_highest, m_budget, maxTrials - m_trials);
}
