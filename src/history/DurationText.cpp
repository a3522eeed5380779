#include "history/DurationText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace DurationText {

namespace {

// English keeps each singular as a text of its own; translations give every plural form.
// Counts beyond an int (days of a duration no job takes) are shown as the largest one.
QString unitText(qint64 count, const char* singular, const char* plural, bool translated) {
    const char* text = count == 1 ? singular : plural;
    if (!translated)
        return QString::fromLatin1(text).replace(u"%Ln"_s, QLocale::c().toString(count));
    return QCoreApplication::translate("DurationText", text, nullptr,
                                       int(std::min<qint64>(count, INT_MAX)));
}

QString formatted(double seconds, bool translated) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Far beyond any job; keeps the conversion to whole seconds defined.
    const qint64 total = qint64(std::ceil(std::min(seconds, 1e15)));
    const qint64 days = total / 86400;
    const qint64 hours = total % 86400 / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 rest = total % 60;

    QStringList parts;
    if (days > 0)
        parts.append(unitText(days, QT_TRANSLATE_N_NOOP("DurationText", "%Ln day"),
                              QT_TRANSLATE_N_NOOP("DurationText", "%Ln days"), translated));
    if (hours > 0)
        parts.append(unitText(hours, QT_TRANSLATE_N_NOOP("DurationText", "%Ln hour"),
                              QT_TRANSLATE_N_NOOP("DurationText", "%Ln hours"), translated));
    if (minutes > 0)
        parts.append(unitText(minutes, QT_TRANSLATE_N_NOOP("DurationText", "%Ln minute"),
                              QT_TRANSLATE_N_NOOP("DurationText", "%Ln minutes"), translated));
    if (rest > 0 || parts.isEmpty())
        parts.append(unitText(rest, QT_TRANSLATE_N_NOOP("DurationText", "%Ln second"),
                              QT_TRANSLATE_N_NOOP("DurationText", "%Ln seconds"), translated));
    return parts.join(translated ? QCoreApplication::translate("DurationText", ", ") : u", "_s);
}

} // namespace

QString format(double seconds) {
    return formatted(seconds, true);
}

QString stored(double seconds) {
    return formatted(seconds, false);
}

} // namespace DurationText
