#pragma once

#include <QtGlobal>

#include <optional>

// The search for the best quality level whose result fits a budget, when a higher level always
// makes a result at least as large: the top level first (it may fit outright), then the lowest
// (if even that does not fit, nothing at this size will), then halving the levels in between.
// It never runs more than `maxTrials` encodes and ends once the answer is known. Pure: the
// caller encodes each level it is given and reports the size.
class QualityBisection {
public:
    QualityBisection(int lowest, int highest, qint64 budget, int maxTrials);

    // The level to encode next, or nothing when the search is over.
    std::optional<int> next() const;
    void record(int level, qint64 bytes);

    struct Trial {
        int level = 0;
        qint64 bytes = 0;
    };
    // The highest level found that fits.
    std::optional<Trial> best() const { return m_best; }
    // The smallest result seen, fitting or not.
    std::optional<Trial> smallest() const { return m_smallest; }
    // Whether even the lowest level came out too large: only a smaller picture can fit.
    bool lowestTooLarge() const { return m_lowestTooLarge; }
    int trials() const { return m_trials; }

private:
    int m_lowest;
    int m_highest;
    qint64 m_budget;
    int m_maxTrials;
    int m_trials = 0;
    // The open interval still unknown: levels above m_fitsUpTo and below m_tooLargeFrom.
    std::optional<int> m_fitsUpTo;
    std::optional<int> m_tooLargeFrom;
    bool m_lowestTooLarge = false;
    std::optional<Trial> m_best;
    std::optional<Trial> m_smallest;
};
