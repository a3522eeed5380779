// The stored history list ("compressionHistories.json"), read as a stream record by record,
// read whole, and read from where the last append began.
#include "history/CompressionHistory.h"
#include "history/HistoryFile.h"
#include "support/FuzzSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file read a few bytes at a time, so that records straddle the reader's chunks.
class DribbleDevice : public QIODevice {
public:
    DribbleDevice(const QByteArray& bytes, qint64 step) : m_bytes(bytes), m_step(step) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* out, qint64 maxSize) override {
        const qint64 n = std::min({maxSize, m_step, qint64(m_bytes.size()) - pos()});
        if (n <= 0)
            return 0;
        std::memcpy(out, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
};

struct Read {
    HistoryFile::Scan scan;
    QList<CompressionHistory> records;
};

Read scanned(QIODevice& device) {
    Read read;
    read.scan = HistoryFile::scan(
        device, [&](CompressionHistory&& r) { read.records.append(std::move(r)); });
    return read;
}

bool sameScan(const HistoryFile::Scan& a, const HistoryFile::Scan& b) {
    if (a.state != b.state || a.end != b.end || a.spans.size() != b.spans.size())
        return false;
    for (qsizetype i = 0; i < a.spans.size(); ++i)
        if (a.spans[i].offset != b.spans[i].offset || a.spans[i].length != b.spans[i].length)
            return false;
    return true;
}

// Records as they come back after being stored (JSON has no infinity or NaN).
QList<CompressionHistory> asStored(QList<CompressionHistory> records) {
    for (CompressionHistory& record : records)
        if (!std::isfinite(record.reducePercentage))
            record.reducePercentage = 0;
    return records;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool onlySpace(QByteArrayView text) {
    return text.trimmed().isEmpty();
}

// What a reader that knew the file before an append reads from where that append began must
// be what reading the whole file finds after the records it knew.
void checkAppendedTail(const QByteArray& added) {
    CompressionHistory known;
    known.id = u"6F1D3C1A-52B0-4C4B-9C55-2F9D5E1B7A10"_s;
    known.fileName = u"/home/user/clip_min.mp4"_s;
    known.compressedSize = u"1 KB"_s;
    known.reducePercentage = 0.5;
    const QByteArray before = CompressionHistory::encodeList({known}).toUtf8();

    const QString path = HistoryFile::path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path + u".append"_s);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(before));
    file.close();
    const HistoryFile::Stamp stamp = HistoryFile::stamp();
    // The append: its text after the old end, then the old closing bracket made a space.
    FUZZ_CHECK(file.open(QIODevice::ReadWrite) && file.seek(before.size()) &&
               file.write(added) == added.size() && file.seek(before.size() - 1) &&
               file.write(" ", 1));
    file.close();
    const QByteArray after = before.chopped(1) + ' ' + added;

    QList<CompressionHistory> tail;
    const bool read = HistoryFile::readAppendedSince(stamp, tail);
    QByteArray afterCopy = after;
    QBuffer buffer(&afterCopy);
    buffer.open(QIODevice::ReadOnly);
    const Read whole = scanned(buffer);
    if (read) {
        FUZZ_CHECK(whole.scan.state == HistoryFile::Scan::State::readable);
        FUZZ_CHECK(whole.records == QList<CompressionHistory>{known} + tail);
    }
    const QByteArrayView trimmed = QByteArrayView(added).trimmed();
    if (whole.scan.state == HistoryFile::Scan::State::readable && whole.records.size() > 1 &&
        onlySpace(QByteArrayView(after).sliced(whole.scan.end)) && !trimmed.isEmpty() &&
        trimmed.front() == ',')
        FUZZ_CHECK(read);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    using State = HistoryFile::Scan::State;

    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    const Read whole = scanned(buffer);

    // Read in small pieces, the stream finds the same records at the same places.
    // (A few reads per input: each read asks for a whole chunk's buffer.)
    DribbleDevice dribble(text, std::max<qint64>(1 + qint64(size % 13), qint64(size) / 8));
    const Read pieces = scanned(dribble);
    FUZZ_CHECK(sameScan(pieces.scan, whole.scan));
    FUZZ_CHECK(pieces.records == whole.records);

    checkAppendedTail(text);

    const HistoryFile::Scan& scan = whole.scan;
    if (scan.state != State::readable) {
        // Records handed out before the fault was found are the caller's to drop.
        FUZZ_CHECK(scan.spans.isEmpty());
        // Read as text, bytes that are not UTF-8 become U+FFFD first; only valid text is
        // the same to both readers.
        if (isUtf8(text))
            FUZZ_CHECK(CompressionHistory::decodeList(QString::fromUtf8(text)).isEmpty());
        if (scan.state == State::absent)
            FUZZ_CHECK(onlySpace(text));
        return 0;
    }

    // Each record lies where its span says, in order, inside the list.
    FUZZ_CHECK(scan.spans.size() == whole.records.size());
    FUZZ_CHECK(scan.end > 0 && scan.end <= text.size() && text.at(scan.end - 1) == ']');
    qint64 previousEnd = 0;
    for (qsizetype i = 0; i < scan.spans.size(); ++i) {
        const HistoryFile::Span& span = scan.spans[i];
        FUZZ_CHECK(span.offset >= previousEnd && span.length > 0 &&
                   span.offset + span.length < scan.end);
        previousEnd = span.offset + span.length;
        FUZZ_CHECK(HistoryFile::recordAt(buffer, span) == whole.records[i]);
    }

    // The list read whole says the same; after it only an unfinished append may follow.
    const QByteArray list = text.left(scan.end);
    if (isUtf8(list))
        FUZZ_CHECK(CompressionHistory::decodeList(QString::fromUtf8(list)) == whole.records);
    const QByteArrayView rest = QByteArrayView(text).sliced(scan.end).trimmed();
    FUZZ_CHECK(rest.isEmpty() || rest.front() == ',' || rest.front() == '{');
    if (rest.isEmpty() && isUtf8(text))
        FUZZ_CHECK(CompressionHistory::decodeList(QString::fromUtf8(text)) == whole.records);

    // Written again, the records read back as they were.
    QByteArray stored = CompressionHistory::encodeList(whole.records).toUtf8();
    QBuffer storedBuffer(&stored);
    storedBuffer.open(QIODevice::ReadOnly);
    const Read again = scanned(storedBuffer);
    FUZZ_CHECK(again.scan.state == State::readable && again.records == asStored(whole.records));
    return 0;
}
