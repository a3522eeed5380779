#pragma once

#include <QtGlobal>

// A point in a media file: a count over a timescale, as trim points are stored.
struct MediaTime {
    qint64 value = 0;
    qint32 timescale = 1;

    constexpr double seconds() const {
        return timescale == 0 ? 0.0 : static_cast<double>(value) / timescale;
    }
    static constexpr MediaTime fromSeconds(double seconds, qint32 timescale = 600) {
        return {static_cast<qint64>(seconds * timescale), timescale};
    }
    friend constexpr bool operator==(const MediaTime&, const MediaTime&) = default;
};
