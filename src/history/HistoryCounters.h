#pragma once

#include <QtGlobal>

// The five lifetime counters kept beside the history list. They only grow, and stop at the
// largest value they can hold rather than wrap around.
struct HistoryCounters {
    qint64 videoCompressed = 0;
    qint64 imageCompressed = 0;
    qint64 gifConverted = 0;
    qint64 gifCompressed = 0;
    qint64 sizeReduced = 0; // bytes

    // The history window's "Total compressed files": conversions to GIF are not part of it.
    qint64 totalCompressed() const;
    bool isZero() const { return *this == HistoryCounters{}; }
    HistoryCounters& operator+=(const HistoryCounters& other);

    // a + b, held at the nearest limit instead of overflowing.
    static qint64 saturatingSum(qint64 a, qint64 b);

    // The counters as the preference store holds them now; a value that is not a count (not a
    // number, beyond 64 bits, negative) reads as 0.
    static HistoryCounters read();
    // Stores the counters that differ from `before`.
    void writeChangesSince(const HistoryCounters& before) const;

    friend bool operator==(const HistoryCounters&, const HistoryCounters&) = default;
};
