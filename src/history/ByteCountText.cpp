/*
 * Writes byte counts as short decimal-unit texts and reads such texts back. format() and stored()
 * both go through formatted() and differ only in locale and translation. shown() parses a kept
 * text into a count and passes it to format() only when stored() gives back the same text, so a
 * change to the rounding or unit names here also decides which kept texts are still localised.
 */
#include "history/ByteCountText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace ByteCountText {

namespace {

constexpr std::array units{"kB", "MB", "GB", "TB", "PB", "EB"};

int decimalsFor(size_t unit) {
    return unit == 0 ? 0 : unit == 1 ? 1 : 2;
}

QString byteCount(const QLocale& locale, qint64 count, bool translated) {
    const char* text = count == 1 ? QT_TRANSLATE_NOOP("ByteCountText", "%1 byte")
                                  : QT_TRANSLATE_NOOP("ByteCountText", "%1 bytes");
    return (translated ? QCoreApplication::translate("ByteCountText", text)
                       : QString::fromLatin1(text))
        .arg(locale.toString(count));
}

QString formatted(qint64 bytes, const QLocale& locale, bool translated) {
    const QString sign = bytes < 0 ? locale.negativeSign() : QString();
    // The magnitude as unsigned, so the most negative count does not overflow.
    const quint64 magnitude = bytes < 0 ? quint64(-(bytes + 1)) + 1 : quint64(bytes);
    if (magnitude < 1000) {
        return sign + byteCount(locale, qint64(magnitude), translated);
    }

    size_t unit = 0;
    double value = double(magnitude) / 1000.0;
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
    qint64 scaled = std::llround(value * std::pow(10.0, decimals));
    // Dropping zeros from the scaled integer avoids editing locale-dependent text: 2,000,000 bytes
    // gives 20 with one decimal, then 2 with none, "2 MB"; 1,500,000 gives 15 and keeps its
    // decimal.
    while (decimals > 0 && scaled % 10 == 0) {
        scaled /= 10;
        --decimals;
    }
    const double shown = double(scaled) / std::pow(10.0, decimals);
    return sign + locale.toString(shown, 'f', decimals) + u' ' + QLatin1StringView(units[unit]);
}

} // namespace

QString format(qint64 bytes) {
    return formatted(bytes, QLocale(), true);
}

QString stored(qint64 bytes) {
    return formatted(bytes, QLocale::c(), false);
}

QString shown(const QString& storedText) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(-?)(\d{1,19}(?:\.\d{1,2})?) (bytes?|kB|MB|GB|TB|PB|EB)$)"));
    const QRegularExpressionMatch match = form.match(storedText);
    if (!match.hasMatch())
        return storedText;
    const QString unit = match.captured(3);
    double scale = 1;
    if (!unit.startsWith(u'b')) {
        scale = 1000;
        // Each unit passed multiplies by 1000 before the match ends the loop: "MB" passes kB once,
        // so its scale is 1,000,000.
        for (const char* name : units) {
            if (unit == QLatin1StringView(name))
                break;
            scale *= 1000;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(match.captured(2), &ok) * scale;
    // The bound lies just under the qint64 maximum (about 9.223e18), so llround() below cannot
    // overflow; the negated comparison would turn away a NaN too.
    if (!ok || !(value < 9.2e18))
        return storedText;
    const qint64 magnitude = std::llround(value);
    const qint64 bytes = match.captured(1).isEmpty() ? magnitude : -magnitude;
    // Only a text exactly as stored() writes it stands for this count ("1.5 kB" does not).
    return stored(bytes) == storedText ? format(bytes) : storedText;
}

} // namespace ByteCountText
