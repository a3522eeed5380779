/*
 * Keeps the history list as one JSON array and adds records at its end in place, reading only the
 * last bytes of the file when it can. append(), replace() and setAsideIfBroken() first settle what
 * an interrupted append left behind, because the later steps trust the file's size and closing
 * bracket. Whole lists are handed to PreferenceStore, while the in-place append writes the file
 * itself and registers an undo for the case that the update fails. scan() is the common reader: it
 * cuts the array into records, decodes each one and decides whether the text counts as a list. A
 * list that does not decode is kept as a backup before new text takes its place.
 */
#include "history/HistoryFile.h"

#include "settings/PreferenceStore.h"
#include "storage/SafeFile.h"
#include "storage/StoreNotices.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace HistoryFile {

namespace {

const QString key = u"compressionHistories"_s;

// While this file exists an append is under way or was cut short, so readAppendedSince() reads
// nothing incrementally.
QString markerPath() {
    return path() + u".append"_s;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Exactly the four white space characters JSON allows; a locale-dependent test could accept more.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Anything but a complete JSON object gives nothing, and a single such record makes scan() call
// the whole list broken.
std::optional<CompressionHistory> decodeRecord(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return CompressionHistory::fromJson(document.object());
}

// The outer brackets are left out so that callers can put the text after other records. No records
// give an empty text, so a caller adding a comma must check for that first.
QByteArray joined(const QList<CompressionHistory>& records) {
    QByteArray text;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += ',';
        text += CompressionHistory::encode(records.at(i)).toUtf8();
    }
    return text;
}

// Returns false in every case, so that callers can report, abandon the update and leave in one
// statement.
bool failed(const QString& reason) {
    StoreNotices::shared().post(
        StoreNotices::Kind::writeFailed,
        QCoreApplication::translate(
            "HistoryFile",
            "Could not save the compression history (%1): %2. It was left as it was.")
            .arg(path(), reason));
    PreferenceStore::abandonUpdate();
    return false;
}

void tellMovedAside(const QString& backup) {
    StoreNotices::shared().post(
        StoreNotices::Kind::movedAside,
        QCoreApplication::translate("HistoryFile",
                                    "The compression history could not be read. It was kept as "
                                    "%1 and a new history was started.")
            .arg(backup));
}

// pwrite may store fewer bytes than asked, so this goes on from where it stopped. On failure errno
// holds the reason, but part of the bytes may already be in the file.
bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Writing zero bytes is not an error to the system and sets no errno, so one is set
            // here for the caller to report.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
        offset += written;
    }
    return true;
}

// Takes back an append that a crash cut short: the marker holds the file's size before it
// and where its closing bracket was. A bracket still in place means the append never finished.
void finishInterruptedAppend() {
    QFile marker(markerPath());
    if (!marker.open(QIODevice::ReadOnly))
        return;
    // A missing field reads as an empty text, which fails the number conversion; such a marker is
    // dropped without touching the list.
    const QList<QByteArray> fields = marker.readAll().trimmed().split(' ');
    marker.close();
    bool sizeOk = false;
    bool bracketOk = false;
    const qint64 oldSize = fields.value(0).toLongLong(&sizeOk);
    const qint64 bracket = fields.value(1).toLongLong(&bracketOk);
    if (sizeOk && bracketOk) {
        const int fd = ::open(encoded(path()).constData(), O_RDWR | O_CLOEXEC);
        struct stat info {};
        char at = 0;
        // With the marker "100 99", a file of 160 bytes with ']' at 99 is cut back to 100. With a
        // space at 99 the append had finished and stays. A file still 100 bytes long never got the
        // new text. In the last two cases only the marker goes.
        if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > oldSize &&
            ::pread(fd, &at, 1, bracket) == 1 && at == ']') {
            // The cut must be on disk before the marker is removed, or another crash could leave
            // the half append with nothing to tell of it.
            if (::ftruncate(fd, oldSize) != 0 || ::fsync(fd) != 0) {
                ::close(fd);
                return; // try again next time, with the marker kept
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    QFile::remove(markerPath());
}

enum class SetAside { notNeeded, done, failed };

// A file that cannot be opened counts as notNeeded, as does one that is blank or decodes. After
// failed, the notice has been posted and callers must stop before writing.
SetAside setAsideIfBrokenFile() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly) || scan(file).state != Scan::State::broken)
        return SetAside::notNeeded;
    file.close();
    QString error;
    const auto backup = SafeFile::moveAside(path(), error);
    if (!backup) {
        failed(error); // and nothing may be written over it
        return SetAside::failed;
    }
    tellMovedAside(*backup);
    return SetAside::done;
}

// The list an older settings file holds, if there is no list file: its records, or nothing
// when it does not decode (then it has been kept in a backup file and told).
std::optional<QList<CompressionHistory>> takeListFromSettings(bool& ok) {
    // Callers check ok before the result. No value with ok true means the settings hold no list;
    // with ok false the backup could not be written and the failure has already been told.
    ok = true;
    const auto stored = PreferenceStore::value(key);
    if (!stored)
        return std::nullopt;
    QByteArray text = stored->toString().toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QList<CompressionHistory> records;
    const Scan found = scan(buffer, [&](CompressionHistory&& r) { records.append(std::move(r)); });
    if (found.state == Scan::State::broken) {
        // There is no list file to move here, so the text itself is written to the backup. Records
        // decoded before the broken spot are not used, since the backup holds them too.
        const QString backup = SafeFile::brokenBackupPath(path());
        if (auto problem = SafeFile::replace(backup, text)) {
            ok = failed(*problem);
            return std::nullopt;
        }
        tellMovedAside(backup);
        return QList<CompressionHistory>();
    }
    return records;
}

// Stored with the update (which also drops an older settings file's copy).
bool writeWhole(const QByteArray& recordsText) {
    // An empty text becomes "[]", a valid empty list. The true returned means only that the value
    // was handed to the update.
    PreferenceStore::setValue(key, QString::fromUtf8('[' + recordsText + ']'));
    return true;
}

// needsScan is returned only before the marker or the list is touched, so append() can still
// choose another way to write.
enum class FastAppend { done, failed, needsScan };

// The append itself, when the file ends with a closing bracket.
FastAppend appendAtEnd(const QByteArray& recordsText) {
    const auto fail = [](const QString& reason) {
        failed(reason);
        return FastAppend::failed;
    };
    const int fd = ::open(encoded(path()).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(SafeFile::lastErrorText());
    // Closes the descriptor on every way out of the function, early returns included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(SafeFile::lastErrorText());
    const qint64 size = info.st_size;

    // The closing bracket and what comes before it, from the last bytes of the file.
    QByteArray tail(qsizetype(std::min<qint64>(size, 4096)), Qt::Uninitialized);
    if (::pread(fd, tail.data(), size_t(tail.size()), off_t(size - tail.size())) != tail.size())
        return FastAppend::needsScan;
    // An empty file gives an empty tail, so i starts at -1 and the answer is needsScan.
    qsizetype i = tail.size() - 1;
    while (i >= 0 && isSpace(tail.at(i)))
        --i;
    if (i < 0 || tail.at(i) != ']')
        return FastAppend::needsScan;
    // Turns the place in the tail into a place in the file: with 5000 bytes, a tail of 4096 and
    // the bracket at tail index 4094 before a final newline, it is 5000 - 4096 + 4094 = 4998.
    const qint64 bracket = size - tail.size() + i;
    qsizetype before = i - 1;
    while (before >= 0 && isSpace(tail.at(before)))
        --before;
    // Only white space precedes the bracket within the tail, so it cannot be told whether the list
    // is empty and whether a comma is needed.
    if (before < 0)
        return FastAppend::needsScan;
    const bool empty = tail.at(before) == '[';

    const QByteArray marker = QByteArray::number(size) + ' ' + QByteArray::number(bracket) + '\n';
    // The marker has to be in place before the file grows; without it a crash during the append
    // could not be taken back.
    if (auto problem = SafeFile::replace(markerPath(), marker))
        return fail(*problem);
    // Puts the file back as it was; also run when the update's settings cannot be stored.
    const auto undo = [size, bracket] {
        // Opens the file anew because this may run after the function has returned and closed its
        // own descriptor.
        const int file = ::open(encoded(path()).constData(), O_RDWR | O_CLOEXEC);
        if (file < 0)
            return;
        // The bracket goes back before the cut: a stop between the two leaves a closed list with
        // extra text, which scan() still reads. Cutting first could leave a list without an end.
        // If a step fails, a marker still there is kept for finishInterruptedAppend().
        const bool restored = ::pwrite(file, "]", 1, off_t(bracket)) == 1 &&
                              ::ftruncate(file, off_t(size)) == 0 && ::fsync(file) == 0;
        ::close(file);
        if (restored)
            QFile::remove(markerPath());
    };
    // The new text goes after the old closing bracket, which is then blanked: "[A]" becomes
    // "[A],B]" and then "[A ,B]". An empty "[]" becomes "[]B]" and then "[ B]". scan() finds a
    // readable list at each of these stages.
    const QByteArray added = (empty ? QByteArray() : QByteArrayLiteral(",")) + recordsText + ']';
    // The first fdatasync puts the new text on disk before the old bracket is blanked. In the
    // other order a crash could leave a list with neither its old end nor its new one.
    if (!writeAllAt(fd, added, size) || ::fdatasync(fd) != 0 ||
        ::pwrite(fd, " ", 1, off_t(bracket)) != 1 || ::fdatasync(fd) != 0) {
        // Taken before undo(), whose own system calls may change errno.
        const QString reason = SafeFile::lastErrorText();
        undo();
        return fail(reason);
    }
    QFile::remove(markerPath());
    PreferenceStore::onUpdateFailed(undo);
    return FastAppend::done;
}

} // namespace

QString path() {
    return PreferenceStore::documentPath(key);
}

std::unique_ptr<QIODevice> open() {
    auto file = std::make_unique<QFile>(path());
    if (file->open(QIODevice::ReadOnly))
        return file;
    // Only a file that does not exist lets the settings value stand in; an existing file that
    // cannot be opened must not be covered up by an older list.
    if (file->exists())
        return nullptr; // unreadable: nothing to show
    const auto stored = PreferenceStore::value(key);
    if (!stored)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(stored->toString().toUtf8());
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Walks the bytes as a small state machine and decodes one record at a time, so a long list is
// never held as one text. Records reach `each` before the rest has been checked, so a caller must
// discard what it collected if the result is broken.
Scan scan(QIODevice& source, const std::function<void(CompressionHistory&&)>& each) {
    enum class Phase { beforeList, beforeFirst, beforeNext, inElement, afterElement, afterList };
    Scan result;
    const auto broken = [&result] {
        result.state = Scan::State::broken;
        result.spans.clear();
        return result;
    };
    if (!source.seek(0))
        return broken();
    Phase phase = Phase::beforeList;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qint64 elementStart = 0;
    QByteArray partial; // the current record's bytes from earlier chunks
    qint64 position = 0;
    // A chunk may end anywhere, even inside a string or a multi-byte character, so phase, depth
    // and the string flags live outside the loop.
    constexpr qint64 chunkSize = 1 << 20;
    for (;;) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty())
            break;
        const char* data = chunk.constData();
        const qint64 size = chunk.size();
        qint64 localStart = 0;
        for (qint64 i = 0; i < size; ++i) {
            const char c = data[i];
            switch (phase) {
            case Phase::beforeList:
                if (isSpace(c))
                    continue;
                if (c != '[')
                    return broken();
                phase = Phase::beforeFirst;
                continue;
            case Phase::beforeFirst:
            case Phase::beforeNext:
                if (isSpace(c))
                    continue;
                // A closing bracket is accepted here only before the first record, so "[]" is a
                // list but a comma followed by ']' is broken.
                if (c == ']' && phase == Phase::beforeFirst) {
                    phase = Phase::afterList;
                    result.end = position + i + 1;
                    continue;
                }
                if (c != '{')
                    return broken();
                phase = Phase::inElement;
                depth = 1;
                inString = false;
                escaped = false;
                // elementStart counts from the start of the source and goes into the span;
                // localStart counts within the chunk and is 0 again in the next one.
                elementStart = position + i;
                localStart = i;
                continue;
            case Phase::inElement:
                if (inString) {
                    // Brackets within strings must not count. In "a\"}" the escaped quote does not
                    // end the string, so the brace after it is still text.
                    if (escaped)
                        escaped = false;
                    else if (c == '\\')
                        escaped = true;
                    else if (c == '"')
                        inString = false;
                    continue;
                }
                if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    // Both kinds of bracket share one count: {"a":[{}]} goes 1, 2, 3, 2, 1, 0 and
                    // ends at the last brace. Wrongly paired brackets are left for decodeRecord()
                    // to refuse.
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    const QByteArray piece = chunk.sliced(localStart, i + 1 - localStart);
                    auto record = decodeRecord(partial.isEmpty() ? piece : partial + piece);
                    partial.clear();
                    if (!record)
                        return broken();
                    result.spans.append({elementStart, position + i + 1 - elementStart});
                    if (each)
                        each(std::move(*record));
                    phase = Phase::afterElement;
                }
                continue;
            case Phase::afterElement:
                if (isSpace(c))
                    continue;
                if (c == ',') {
                    phase = Phase::beforeNext;
                    continue;
                }
                if (c != ']')
                    return broken();
                phase = Phase::afterList;
                result.end = position + i + 1;
                continue;
            case Phase::afterList:
                if (isSpace(c))
                    continue;
                // An append cut short, or under way in another process, begins so.
                if (c == ',' || c == '{') {
                    // result.end stays just past the first closing bracket and what follows is not
                    // examined; readAppendedSince() checks that remainder itself.
                    result.state = Scan::State::readable;
                    return result;
                }
                return broken();
            }
        }
        // The record goes on in the next chunk. Its bytes are joined before decoding, so a
        // character split between chunks is whole again.
        if (phase == Phase::inElement)
            partial += chunk.sliced(localStart);
        position += size;
    }
    if (phase == Phase::afterList) {
        result.state = Scan::State::readable;
        return result;
    }
    if (phase == Phase::beforeList) // nothing but white space: nothing to keep
        return result;
    // The source ended inside a record or before the closing bracket.
    return broken();
}

// The bytes are decoded afresh, so a span that no longer covers a complete object gives nothing.
std::optional<CompressionHistory> recordAt(QIODevice& source, const Span& span) {
    if (!source.seek(span.offset))
        return std::nullopt;
    return decodeRecord(source.read(span.length));
}

Stamp stamp() {
    struct stat info {};
    if (::stat(encoded(path()).constData(), &info) != 0)
        return {};
    // The seconds are widened to 64 bits before multiplying; 2 seconds and 5 nanoseconds give
    // 2000000005.
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Reads only what was added since `before`. Whenever the growth cannot be shown to be plain
// appends it returns false and leaves `records` untouched.
bool readAppendedSince(const Stamp& before, QList<CompressionHistory>& records) {
    if (before.size <= 0 || QFile::exists(markerPath()))
        return false;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(before.size))
        return false;
    struct stat info {};
    // Checked on the opened file, so the answer is about the bytes read below. Another inode or
    // device means the file was replaced, and then the old size says nothing about its content.
    if (::fstat(file.handle(), &info) != 0 || quint64(info.st_ino) != before.inode ||
        quint64(info.st_dev) != before.device || info.st_size <= before.size)
        return false;
    // An append after records begins with a comma, one after an empty list with a record: the
    // last byte before the old closing bracket (a space now) tells which to expect.
    const qint64 lookBack = std::min<qint64>(before.size, 4096);
    if (!file.seek(before.size - lookBack))
        return false;
    const QByteArray old = file.read(lookBack);
    qsizetype last = old.size() - 1;
    while (last >= 0 && isSpace(old.at(last)))
        --last;
    // A ']' found here means the old bracket was not blanked, so the added text is not part of the
    // list yet.
    if (last < 0 || (old.at(last) != '[' && old.at(last) != '}'))
        return false;
    const char expected = old.at(last) == '[' ? '{' : ',';
    // Reading the old bytes left the position at before.size, so this returns just the added ones.
    QByteArray added = file.readAll();
    qsizetype start = 0;
    while (start < added.size() && isSpace(added.at(start)))
        ++start;
    if (start == added.size() || added.at(start) != expected)
        return false;
    // Makes a list of its own from the added text, for scan() to read: ",B]" becomes "[B]", and
    // "B]" after an empty list becomes "[B]" too.
    if (added.at(start) == ',')
        added[start] = '[';
    else
        added.insert(start, '[');
    QBuffer buffer(&added);
    buffer.open(QIODevice::ReadOnly);
    QList<CompressionHistory> found;
    const Scan scanned = scan(buffer, [&](CompressionHistory&& r) { found.append(std::move(r)); });
    // scan() also accepts a list followed by an unfinished append, so anything but white space
    // after its end is refused here.
    if (scanned.state != Scan::State::readable || found.isEmpty() ||
        !QByteArrayView(added).sliced(scanned.end).trimmed().isEmpty())
        return false;
    records.append(found);
    return true;
}

bool append(const QList<CompressionHistory>& records) {
    if (records.isEmpty())
        return true;
    finishInterruptedAppend();
    const QByteArray recordsText = joined(records);
    // Without a list file the records an older settings file holds go first, which keeps the list
    // oldest first.
    if (!QFile::exists(path())) {
        bool ok = true;
        const auto older = takeListFromSettings(ok);
        if (!ok)
            return false;
        return writeWhole(older && !older->isEmpty() ? joined(*older) + ',' + recordsText
                                                     : recordsText);
    }
    switch (appendAtEnd(recordsText)) {
    case FastAppend::done:
        return true;
    case FastAppend::failed:
        return false;
    case FastAppend::needsScan:
        break;
    }
    // Not the end of a list (an append cut short without its marker, text after the list, a
    // file that does not decode): rewritten whole from what decodes, or moved aside.
    QList<CompressionHistory> stored;
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return failed(file.errorString());
        // Records collected from a broken file are not used; the file is moved aside whole below.
        // A blank file is neither readable nor broken and is simply written anew.
        if (scan(file, [&](CompressionHistory&& r) { stored.append(std::move(r)); }).state ==
            Scan::State::readable)
            return writeWhole(stored.isEmpty() ? recordsText : joined(stored) + ',' + recordsText);
    }
    if (setAsideIfBrokenFile() == SetAside::failed)
        return false;
    return writeWhole(recordsText);
}

bool replace(const QList<CompressionHistory>& records) {
    finishInterruptedAppend();
    if (QFile::exists(path())) {
        if (setAsideIfBrokenFile() == SetAside::failed)
            return false;
    } else {
        bool ok = true;
        // The returned records are ignored because the new list takes their place; the call is
        // needed for the backup it may make.
        takeListFromSettings(ok); // kept in a backup file when it does not decode
        if (!ok)
            return false;
    }
    return writeWhole(joined(records));
}

// True only if a file was moved. The interrupted append is settled first so that the scan judges
// the repaired file.
bool setAsideIfBroken() {
    finishInterruptedAppend();
    return setAsideIfBrokenFile() == SetAside::done;
}

} // namespace HistoryFile
