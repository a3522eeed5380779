// Tool output as the runners read it for progress: ffmpeg's standard error ("time=" fields) and
// the GIF encoder's bar of '#' and '.', one chunk at a time.
#include "commands/ProgressReader.h"
#include "support/FuzzSupport.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A plain decimal, read independently: a sign, digits with at most one point, at least one
// digit. (std::regex backtracks for minutes on long runs of digits.)
std::optional<double> referenceDecimal(const std::string& text) {
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// ffmpeg's clock field, read independently: three plain decimals, the last of them seconds.
std::optional<double> referenceTime(const std::string& piece) {
    if (piece.rfind("time=", 0) != 0)
        return std::nullopt;
    std::vector<std::string> parts{{}};
    for (char c : piece.substr(5)) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 3)
        return std::nullopt;
    double seconds = 0;
    const double scale[] = {3600, 60, 1};
    for (int i = 0; i < 3; ++i) {
        const auto value = referenceDecimal(parts[size_t(i)]);
        if (!value)
            return std::nullopt;
        seconds += *value * scale[i];
    }
    return seconds;
}

bool close(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

void checkVideo(const ProgressReader& reader, double duration, const QByteArray& chunk) {
    const auto fraction = reader.fractionOf(chunk);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(chunk);
    std::optional<double> expected;
    if (!decoder.hasError()) {
        for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
            if (!piece.startsWith(u"time="))
                continue;
            if (const auto seconds = referenceTime(piece.toStdString()))
                expected = *seconds / duration;
            break; // only the first time field counts
        }
    }
    FUZZ_CHECK(fraction.has_value() == expected.has_value(), QString::fromUtf8(chunk));
    if (fraction)
        FUZZ_CHECK(close(*fraction, *expected), QString::fromUtf8(chunk));
    if (fraction) {
        const double published = ProgressReader::clamp(*fraction);
        FUZZ_CHECK(published >= 0 && published <= 1);
        ProgressReader::statusFor(OutputKind::video, published);
    }
}

void checkBar(const ProgressReader& reader, OutputKind kind, const QByteArray& chunk) {
    const auto fraction = reader.fractionOf(chunk);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(chunk); // decoded only when taken as text
    FUZZ_CHECK(fraction.has_value() == !decoder.hasError());
    if (!fraction)
        return;
    const auto done = chunk.count('#');
    const auto toDo = chunk.count('.');
    FUZZ_CHECK(*fraction >= 0 && *fraction <= 1);
    FUZZ_CHECK(done + toDo == 0 ? *fraction == 0 : close(*fraction, double(done) / (done + toDo)));
    ProgressReader::statusFor(kind, *fraction);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the kind of job and the input's length; the rest is one chunk.
    const OutputKind kinds[] = {OutputKind::video, OutputKind::gif, OutputKind::gifCompress,
                                OutputKind::image};
    const OutputKind kind = kinds[data[0] & 3];
    const double durations[] = {0, 0.5, 1, 7.25, 60, 180, 3600, 86400 * 3};
    const double duration = durations[(data[0] >> 2) & 7];
    const QByteArray chunk(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const ProgressReader reader(kind,
                                duration > 0 ? std::optional<double>(duration) : std::nullopt);
    FUZZ_CHECK(reader.isActive() == (duration > 0));
    if (!reader.isActive()) {
        FUZZ_CHECK(!reader.fractionOf(chunk));
        return 0;
    }
    switch (kind) {
    case OutputKind::video:
        checkVideo(reader, duration, chunk);
        break;
    case OutputKind::gif:
    case OutputKind::gifCompress:
        checkBar(reader, kind, chunk);
        break;
    case OutputKind::image:
        FUZZ_CHECK(!reader.fractionOf(chunk));
        break;
    }

    // A clock ffmpeg writes reads back as the time it shows.
    if (size >= 5) {
        const quint32 centiseconds = qFromLittleEndian<quint32>(data + 1) % (100 * 3600 * 1000u);
        const QString clock = QString::asprintf("time=%02u:%02u:%02u.%02u", centiseconds / 360000,
                                                centiseconds / 6000 % 60, centiseconds / 100 % 60,
                                                centiseconds % 100);
        const auto seconds = ProgressReader::parseTimeField(clock);
        FUZZ_CHECK(seconds && close(*seconds, centiseconds / 100.0), clock);
    }
    return 0;
}
