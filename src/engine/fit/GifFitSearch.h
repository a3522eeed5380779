#pragma once

#include "engine/fit/QualityBisection.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// The search for a GIF that fits a budget, in as few encodes as it can: the encoder's quality
// first (a bisection between the job's quality and the lowest that still looks acceptable),
// then, at that lowest quality, the width (a GIF's size goes with its pixels, so each step is
// predicted from the last result), then the frame rate (its size goes with the frames). Pure:
// the caller encodes each setting it is given and reports the size.
class GifFitSearch {
public:
    static constexpr int lowestQuality = 40;
    static constexpr int qualityTrials = 4;
    static constexpr int widthTrials = 4;
    static constexpr int frameRateTrials = 2;
    static constexpr int maxTrials = qualityTrials + widthTrials + 1 + frameRateTrials;
    static constexpr int smallestWidth = 80;
    static constexpr int lowestFrameRate = 5;
    // A predicted step aims at this share of the budget, below the budget by the scatter of
    // the prediction.
    static constexpr double aimShare = 0.85;
    // A width step that came out below this share is made again wider, between it and the
    // narrowest width that was too large (the size's growth with the width measured on the
    // two), while the width trials last.
    static constexpr double lowestGoodShare = 0.65;

    struct Settings {
        int quality = 90;
        int width = 0;
        int fps = 20;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    GifFitSearch(const Settings& start, qint64 budget);

    std::optional<Settings> next() const;
    void record(const Settings& settings, qint64 bytes);

    std::optional<Settings> best() const { return m_best; }
    qint64 bestBytes() const { return m_bestBytes; }
    std::optional<qint64> smallestBytes() const { return m_smallestBytes; }
    int trials() const { return m_trials; }

private:
    enum class Phase { quality, width, frameRate, done };
    void plan();

    Settings m_start;
    qint64 m_budget;
    QualityBisection m_quality;
    Phase m_phase = Phase::quality;
    int m_phaseTrials = 0;
    std::optional<Settings> m_next;
    std::optional<Settings> m_last;
    qint64 m_lastBytes = 0;
    struct Measured {
        int width = 0;
        qint64 bytes = 0;
    };
    std::optional<Measured> m_tooWide; // the narrowest width that came out too large
    int m_trials = 0;
    std::optional<Settings> m_best;
    qint64 m_bestBytes = 0;
    std::optional<qint64> m_smallestBytes;
};
