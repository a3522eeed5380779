#pragma once

#include <QtGlobal>

// The five lifetime counters kept beside the history list.
struct HistoryCounters {
    qint64 videoCompressed = 0;
    qint64 imageCompressed = 0;
    qint64 gifConverted = 0;
    qint64 gifCompressed = 0;
    qint64 sizeReduced = 0; // bytes

    // The history window's "Total compressed files": conversions to GIF are not part of it.
    qint64 totalCompressed() const { return videoCompressed + imageCompressed + gifCompressed; }
    bool isZero() const { return *this == HistoryCounters{}; }
    HistoryCounters& operator+=(const HistoryCounters& other);

    // The counters as the preference store holds them now.
    static HistoryCounters read();
    // Stores the counters that differ from `before`.
    void writeChangesSince(const HistoryCounters& before) const;

    friend bool operator==(const HistoryCounters&, const HistoryCounters&) = default;
};
