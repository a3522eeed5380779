#pragma once

#include "engine/fit/QualityBisection.h"
#include "model/Dimension.h"

#include <QList>

#include <optional>

// The search for the best JPEG or WebP that fits a budget: a bisection over the encoder's
// quality at the job's own size, and when even the lowest quality is too large, the same at
// the next smaller size that can fit (a quarter fewer pixels cut the size by about a quarter,
// so a size step that cannot reach the budget is skipped). At most `maxTrials` encodes in all.
class PhotoFitSearch {
public:
    static constexpr int maxTrials = 8;

    // `levels` are the encoder's quality steps, lowest to highest; `dimension` the job's size.
    PhotoFitSearch(int lowestLevel, int highestLevel, ImageDimension dimension, qint64 budget);

    struct Step {
        ImageDimension dimension;
        int level;
        friend bool operator==(const Step&, const Step&) = default;
    };
    std::optional<Step> next() const;
    void record(const Step& step, qint64 bytes);

    std::optional<Step> best() const { return m_best; }
    qint64 bestBytes() const { return m_bestBytes; }
    std::optional<qint64> smallestBytes() const { return m_smallestBytes; }
    int trials() const { return m_trials; }

    // The smaller sizes a search may step down to from `dimension`, largest first.
    static QList<ImageDimension> smallerSizes(ImageDimension dimension);

private:
    int m_lowest;
    int m_highest;
    qint64 m_budget;
    ImageDimension m_dimension;
    QList<ImageDimension> m_smaller;
    QualityBisection m_search;
    int m_trials = 0;
    std::optional<Step> m_best;
    qint64 m_bestBytes = 0;
    std::optional<qint64> m_smallestBytes;
};
