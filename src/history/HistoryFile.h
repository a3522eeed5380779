#pragma once

#include "history/CompressionHistory.h"

#include <QIODevice>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// The stored history list, "compressionHistories.json" beside the settings: a JSON array of
// records, oldest first (a settings file of an older version may still hold it under the key
// "compressionHistories"). It grows without limit, so it is read as a stream, record by record,
// and appended to without being read.
//
// An append writes the new records and the closing bracket after the end of the file, syncs,
// and only then turns the old closing bracket into a space: at every moment the file is the old
// list or the new one, followed at most by an unfinished tail that readers skip. A small marker
// file says an append is under way, so one cut short by a crash is taken back by the next
// writer. Every other change replaces the whole file through a synced temporary file.
namespace HistoryFile {

QString path();

// Where one record's text lies in the stored text.
struct Span {
    qint64 offset = 0;
    qint64 length = 0;
};

struct Scan {
    enum class State { absent, readable, broken };
    State state = State::absent;
    QList<Span> spans; // oldest first; filled only for a readable list
    qint64 end = 0;    // just past the list's closing bracket
};

// The stored text as it is now: the file, or an older settings file's value, or nothing.
std::unique_ptr<QIODevice> open();

// Reads the list from `source` from its start, decoding every record (and handing each to
// `each` when given): a list with one record that does not decode is broken as a whole. An
// unfinished append after the list is not part of it.
Scan scan(QIODevice& source, const std::function<void(CompressionHistory&&)>& each = {});
// The record at `span` of a list scan() found readable.
std::optional<CompressionHistory> recordAt(QIODevice& source, const Span& span);

// What identifies the stored file's state: it changes with every write.
struct Stamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: no file
    qint64 modifiedNs = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
Stamp stamp();
// The records appended since the file had `before`, read without reading the rest. False when
// the file changed in any other way (then read it whole).
bool readAppendedSince(const Stamp& before, QList<CompressionHistory>& records);

// The writers; each runs inside PreferenceStore::update(), under the store's lock, and returns
// false when nothing could be stored (told through StoreNotices; the file is as it was). A
// list that does not decode is never written over: it is moved aside to a dated backup beside
// it first, and that is told once.
bool append(const QList<CompressionHistory>& records);
bool replace(const QList<CompressionHistory>& records);
// Moves the stored list aside if it does not decode (checked again under the lock). True when
// it was moved.
bool setAsideIfBroken();

} // namespace HistoryFile
