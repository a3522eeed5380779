/*
 * Turns chunks of a tool's output into a fraction done and a short status text. The constructor
 * fixes the length that counts as complete, and `fractionOf` reads each chunk on its own against
 * it: ffmpeg's time field for videos, the drawn bar for GIFs. Its result is not limited to 0 to 1;
 * `clamp` does that separately.
 */
#include "commands/ProgressReader.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A plain decimal number and nothing else: QString::toDouble would also take surrounding
// whitespace, "inf" and "nan", none of which is a clock reading.
std::optional<double> decimal(QStringView text) {
    // Takes "12", "-3.5" and ".5"; refuses "", "-", "1e3" and "1.2.3".
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

ProgressReader::ProgressReader(OutputKind kind, std::optional<double> inputDuration,
                               std::optional<MediaTime> startTime, std::optional<MediaTime> endTime)
    : m_kind(kind) {
    // Written as a negated "greater than" so that NaN is refused as well. `m_duration` then stays
    // empty and `fractionOf` gives no reading.
    if (!inputDuration || !(*inputDuration > 0))
        return;
    double duration = *inputDuration;
    if (startTime && endTime) {
        const double trimmed = endTime->seconds() - startTime->seconds();
        // A trim longer than the input is ignored: with 10 seconds of input, 2 to 8 counts as 6
        // seconds, while 0 to 60 stays at 10.
        if (trimmed <= duration)
            duration = trimmed;
    }
    m_duration = duration;
}

ProgressReader ProgressReader::forOutput(const OutputType& type,
                                         std::optional<double> inputDuration) {
    if (const auto* video = std::get_if<VideoOutput>(&type))
        return ProgressReader(kindOf(type), inputDuration, video->startTime, video->endTime);
    return ProgressReader(kindOf(type), inputDuration);
}

// "time=00:01:30.50" gives 90.5. "time=N/A" has no three clock parts and gives nothing.
std::optional<double> ProgressReader::parseTimeField(QStringView piece) {
    const auto parts = piece.split(u'=');
    if (parts.size() != 2 || parts[0] != u"time")
        return std::nullopt;
    const auto clock = parts[1].split(u':');
    if (clock.size() != 3)
        return std::nullopt;
    double seconds = 0;
    const double scale[] = {3600, 60, 1};
    for (int i = 0; i < 3; ++i) {
        const auto value = decimal(clock[i]);
        if (!value)
            return std::nullopt;
        seconds += *value * scale[i];
    }
    return seconds;
}

std::optional<double> ProgressReader::fractionOf(const QByteArray& chunk) const {
    if (!m_duration)
        return std::nullopt;
    // Each chunk is decoded with no memory of the one before; a chunk that is not valid UTF-8 by
    // itself gives no reading.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(chunk);
    if (decoder.hasError())
        return std::nullopt;

    switch (m_kind) {
    case OutputKind::video: {
        const auto pieces = QStringView(text).split(u' ', Qt::SkipEmptyParts);
        for (QStringView piece : pieces) {
            if (!piece.startsWith(u"time="))
                continue;
            const auto seconds = parseTimeField(piece);
            if (!seconds)
                return std::nullopt; // only the first time field of a chunk counts
            // With a duration of 20 seconds, "time=00:00:05.00" gives 0.25. A time past the
            // expected length gives more than 1.
            return *seconds / *m_duration;
        }
        return std::nullopt;
    }
    case OutputKind::gif:
    case OutputKind::gifCompress: {
        // The bar is counted by its characters: "###." gives 0.75. A chunk with neither character
        // counts as 0, which also avoids dividing by zero.
        const auto done = text.count(u'#');
        const auto toDo = text.count(u'.');
        if (done + toDo == 0)
            return 0.0;
        return static_cast<double>(done) / static_cast<double>(done + toDo);
    }
    case OutputKind::image:
        return std::nullopt;
    }
    return std::nullopt;
}

double ProgressReader::clamp(double fraction) {
    // NaN needs its own test: it fails both comparisons and would otherwise be returned unchanged.
    if (std::isnan(fraction) || fraction < 0)
        return 0;
    return fraction > 1 ? 1 : fraction;
}

// The first hundredth shows no working status: the comparison is strict, so exactly 0.01 is still
// too early.
std::optional<QString> ProgressReader::statusFor(OutputKind kind, double fraction,
                                                 bool finalizingAllowed) {
    if (kind == OutputKind::video && fraction > 0.01)
        return QCoreApplication::translate("ProgressReader", "Compressing");
    if ((kind == OutputKind::gif || kind == OutputKind::gifCompress) && fraction > 0.01)
        return QCoreApplication::translate("ProgressReader", "Converting");
    if (finalizingAllowed && fraction >= 1)
        return QCoreApplication::translate("ProgressReader", "Finalizing");
    return std::nullopt;
}
