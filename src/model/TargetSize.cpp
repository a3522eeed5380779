#include "model/TargetSize.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Unit {
    const char16_t* name;
    double factor;
};

// Longest names first within each family, so "MiB" is never read as "M" and "iB".
constexpr std::array<Unit, 7> units{{
    {u"GiB", 1024.0 * 1024 * 1024},
    {u"MiB", 1024.0 * 1024},
    {u"KiB", 1024.0},
    {u"GB", 1e9},
    {u"MB", 1e6},
    {u"kB", 1e3},
    {u"B", 1.0},
}};

// The largest size a result can be asked to fit: far beyond any file, and safe in qint64.
constexpr double largestSize = 1e15;

QString number(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<TargetSize> TargetSize::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"off"_s, Qt::CaseInsensitive) == 0)
        return TargetSize();
    qsizetype end = 0;
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == u'.'))
        ++end;
    const QString digits = trimmed.left(end);
    const QString unitText = trimmed.mid(end).trimmed();
    // Plain decimal notation only: no sign, no exponent, no thousands separators.
    if (digits.isEmpty() || digits.count(u'.') > 1 || digits.startsWith(u'.') ||
        digits.endsWith(u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    double factor = 1.0;
    if (!unitText.isEmpty()) {
        bool known = false;
        for (const Unit& unit : units) {
            if (unitText.compare(QStringView(unit.name), Qt::CaseInsensitive) == 0) {
                factor = unit.factor;
                known = true;
                break;
            }
        }
        if (!known)
            return std::nullopt;
    }
    const double bytes = std::round(value * factor);
    if (bytes > largestSize)
        return std::nullopt;
    if (bytes == 0) // "0" and "0 MB" switch it off; "0.0001 B" is no size at all
        return value == 0 ? std::optional(TargetSize()) : std::nullopt;
    return TargetSize(qint64(bytes));
}

QString TargetSize::text() const {
    if (!isSet())
        return u"off"_s;
    // The unit that gives the shortest exact number, decimal units first.
    QString best = QString::number(m_bytes);
    for (const Unit& unit : units) {
        const double value = double(m_bytes) / unit.factor;
        if (value < 1)
            continue;
        const QString candidate = number(value) + QString::fromUtf16(unit.name);
        const auto back = parse(candidate);
        if (back && back->bytes() == m_bytes && candidate.size() < best.size())
            best = candidate;
    }
    return best;
}

QString TargetSize::label() const {
    if (!isSet())
        return QCoreApplication::translate("TargetSize", "Off");
    const QString exact = text();
    for (qsizetype i = 0; i < exact.size(); ++i) {
        if (!exact[i].isDigit() && exact[i] != u'.')
            return exact.left(i) + u' ' + exact.mid(i);
    }
    // No exact short form: the decimal unit that keeps the number below 1000.
    for (const Unit& unit : units) {
        const QString name = QString::fromUtf16(unit.name);
        if (name.contains(u'i'))
            continue;
        if (double(m_bytes) >= unit.factor)
            return number(std::round(double(m_bytes) / unit.factor * 10) / 10) + u' ' + name;
    }
    return exact + u" B"_s;
}
