/*
 * Plans GIF settings from measured sizes, in phases that move only forward: quality, width, frame
 * rate, done. The caller alternates next, which hands out the planned settings without changing
 * anything, and record, which stores the size, updates the best fit and calls plan for the
 * following step. A phase that runs out without a fit falls through to the next one in the same
 * call, so each record leaves either new settings or a finished search.
 */
#include "engine/fit/GifFitSearch.h"

#include <algorithm>
#include <cmath>

// A job quality already below the floor becomes both ends of the range: with a start of 30, only
// 30 is tried.
GifFitSearch::GifFitSearch(const Settings& start, qint64 budget)
    : m_start(start), m_budget(budget),
      m_quality(std::min(lowestQuality, start.quality), start.quality, budget, qualityTrials) {
    // The same setting the bisection proposes first, its highest level, so the first trial is the
    // job's own settings.
    m_next = Settings{start.quality, start.width, start.fps};
}

std::optional<GifFitSearch::Settings> GifFitSearch::next() const {
    if (m_trials >= maxTrials || m_phase == Phase::done)
        return std::nullopt;
    return m_next;
}

void GifFitSearch::record(const Settings& settings, qint64 bytes) {
    ++m_trials;
    ++m_phaseTrials;
    m_last = settings;
    m_lastBytes = bytes;
    if (!m_smallestBytes || bytes < *m_smallestBytes)
        m_smallestBytes = bytes;
    if (bytes <= m_budget) {
        // Within a phase a fitting result is better than the last fitting one only by quality,
        // width or frame rate; across phases the earlier phase's fit wins, and there is none.
        const bool better = !m_best || settings.quality > m_best->quality ||
                            settings.width > m_best->width || settings.fps > m_best->fps;
        if (better) {
            m_best = settings;
            m_bestBytes = bytes;
        }
    } else if (m_phase == Phase::width && (!m_tooWide || settings.width < m_tooWide->width)) {
        m_tooWide = Measured{settings.width, bytes};
    }
    if (m_phase == Phase::quality)
        m_quality.record(settings.quality, bytes);
    plan();
}

void GifFitSearch::plan() {
    const double aim = aimShare * double(m_budget);
    const int narrowest = std::min(m_start.width, smallestWidth);
    const int slowest = std::min(m_start.fps, lowestFrameRate);
    switch (m_phase) {
    case Phase::quality:
        if (const auto level = m_quality.next()) {
            m_next = Settings{*level, m_start.width, m_start.fps};
            return;
        }
        // A fit by quality alone ends the search, at the job's full width and frame rate.
        if (m_best) {
            m_phase = Phase::done;
            return;
        }
        m_phase = Phase::width;
        m_phaseTrials = 0;
        // The width steps start from the smallest result of the quality phase, whichever trial
        // came last.
        m_last = Settings{m_quality.smallest()->level, m_start.width, m_start.fps};
        m_lastBytes = m_quality.smallest()->bytes;
        [[fallthrough]];
    case Phase::width: {
        if (m_best) {
            // A width that fits but leaves much of the budget unused: wider, below the
            // narrowest width that came out too large.
            if (m_bestBytes >= lowestGoodShare * double(m_budget) || m_phaseTrials > widthTrials) {
                m_phase = Phase::done;
                return;
            }
            double exponent = 2; // the size goes with the pixels
            // With two widths measured, the growth is taken from them. For 400 pixels at 1,200,000
            // bytes and 300 at 600,000 the exponent is about 2.41; a budget of 1,000,000 aims at
            // 850,000 and gives 346 pixels. The clamp below keeps two odd measurements from
            // causing a wild jump.
            if (m_tooWide && m_tooWide->width > m_best->width && m_tooWide->bytes > m_bestBytes)
                exponent = std::log(double(m_tooWide->bytes) / double(m_bestBytes)) /
                           std::log(double(m_tooWide->width) / double(m_best->width));
            exponent = std::clamp(exponent, 0.5, 4.0);
            const int wider =
                int(std::floor(m_best->width * std::pow(aim / double(m_bestBytes), 1 / exponent)));
            const int limit = (m_tooWide ? m_tooWide->width : m_start.width + 1) - 1;
            const int width = std::min(wider, limit);
            if (width <= m_best->width) {
                m_phase = Phase::done;
                return;
            }
            m_next = Settings{m_best->quality, width, m_best->fps};
            return;
        }
        if (m_last->width > narrowest && m_phaseTrials < widthTrials) {
            // The square root undoes the growth with the pixels: 600 pixels at 2,000,000 bytes
            // with a budget of 1,000,000 become 391.
            const int width = std::max(
                narrowest, int(std::floor(m_last->width * std::sqrt(aim / double(m_lastBytes)))));
            m_next = Settings{m_last->quality, std::min(width, m_last->width - 1), m_last->fps};
            return;
        }
        // Cut at the last width tried: the narrowest, or as narrow as the trials got.
        m_phase = Phase::frameRate;
        m_phaseTrials = 0;
        [[fallthrough]];
    }
    case Phase::frameRate:
        if (m_best || m_last->fps <= slowest || m_phaseTrials >= frameRateTrials) {
            m_phase = Phase::done;
            return;
        }
        // The size is taken as proportional to the frames: 20 fps at 1,500,000 bytes with a budget
        // of 1,000,000 becomes 11. The check above guarantees that slowest is at most one less
        // than the last rate, which std::clamp needs for valid bounds.
        m_next = Settings{m_last->quality, m_last->width,
                          std::clamp(int(std::floor(m_last->fps * aim / double(m_lastBytes))),
                                     slowest, m_last->fps - 1)};
        return;
    case Phase::done:
        return;
    }
}
