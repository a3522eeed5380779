/*
 * Scales a byte count down by thousands until it fits a unit, rounds it at that unit's precision
 * and writes it in the default locale. The sign is split off first, so scaling and rounding work
 * on the magnitude alone and go the same way for negative counts.
 */
#include "history/ByteCountText.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>

namespace ByteCountText {

namespace {

constexpr std::array units{"kB", "MB", "GB", "TB", "PB", "EB"};

int decimalsFor(size_t unit) {
    return unit == 0 ? 0 : unit == 1 ? 1 : 2;
}

} // namespace

QString format(qint64 bytes) {
    const QLocale locale;
    const QString sign = bytes < 0 ? locale.negativeSign() : QString();
    // The magnitude as unsigned, so the most negative count does not overflow.
    const quint64 magnitude = bytes < 0 ? quint64(-(bytes + 1)) + 1 : quint64(bytes);
    if (magnitude < 1000) {
        const QString count = locale.toString(magnitude);
        return sign + (magnitude == 1
                           ? QCoreApplication::translate("ByteCountText", "%1 byte").arg(count)
                           : QCoreApplication::translate("ByteCountText", "%1 bytes").arg(count));
    }

    size_t unit = 0;
    double value = double(magnitude) / 1000.0;
    // The value starts in kilobytes, the first entry of the table, and the second condition keeps
    // the index inside it.
    while (value >= 1000.0 && unit + 1 < units.size()) {
        value /= 1000.0;
        ++unit;
    }
    int decimals = decimalsFor(unit);
    // Rounding may reach the next unit: 999,999 bytes is "1 MB", not "1,000 kB".
    if (std::round(value * std::pow(10.0, decimals)) >= 1000.0 * std::pow(10.0, decimals) &&
        unit + 1 < units.size()) {
        value /= 1000.0;
        ++unit;
        decimals = decimalsFor(unit);
    }
    // Working on a scaled integer lets trailing zeros be removed exactly: 1,500,000,000 bytes
    // gives 150 with two decimals, then 15 with one, shown as 1.5 GB.
    qint64 scaled = std::llround(value * std::pow(10.0, decimals));
    while (decimals > 0 && scaled % 10 == 0) {
        scaled /= 10;
        --decimals;
    }
    const double shown = double(scaled) / std::pow(10.0, decimals);
    return sign + locale.toString(shown, 'f', decimals) + u' ' + QLatin1StringView(units[unit]);
}

} // namespace ByteCountText
