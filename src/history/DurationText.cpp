/*
 * Turns seconds into translated text: format() splits the rounded total into days, hours, minutes
 * and seconds, and unitText() words each part shown.
 */
#include "history/DurationText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace DurationText {

namespace {

QString unitText(const QLocale& locale, qint64 count, const char* singular, const char* plural) {
    return QCoreApplication::translate("DurationText", count == 1 ? singular : plural)
        .arg(locale.toString(count));
}

} // namespace

QString format(double seconds) {
    // NaN and infinity have no defined conversion to a whole number, so they count as no time,
    // like negative values.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Far beyond any job; keeps the conversion to whole seconds defined.
    const qint64 total = qint64(std::ceil(std::min(seconds, 1e15)));
    const QLocale locale;
    // Each remainder drops the larger units: 3725.2 rounds up to 3726, giving 1 hour, 2 minutes
    // and 6 seconds.
    const qint64 days = total / 86400;
    const qint64 hours = total % 86400 / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;

    QStringList parts;
    if (days > 0)
        parts.append(unitText(locale, days, "%1 day", "%1 days"));
    if (hours > 0)
        parts.append(unitText(locale, hours, "%1 hour", "%1 hours"));
    if (minutes > 0)
        parts.append(unitText(locale, minutes, "%1 minute", "%1 minutes"));
    if (rest > 0 || parts.isEmpty())
        parts.append(unitText(locale, rest, "%1 second", "%1 seconds"));
    return parts.join(QCoreApplication::translate("DurationText", ", "));
}

} // namespace DurationText
