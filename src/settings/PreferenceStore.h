#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The user's preference store: one INI file in the XDG config folder, keys at top level, and
// beside it one file per document-sized key ("compressionHistories.json" for the history list,
// which grows to megabytes). Every read goes to the store so a write from another process or
// screen is seen at the next read.
//
// Every file is replaced whole through a synced temporary file (SafeFile), so a failed write
// (a full disk) leaves the old file as it was; the failure is returned and told once through
// StoreNotices.
namespace PreferenceStore {
QString filePath(); // $XDG_CONFIG_HOME/ovalith/ovalith.conf
// The file beside filePath() that holds a document-sized key ("compressionHistories.json").
QString documentPath(const QString& key);
// The keys kept in files of their own.
QStringList documentKeys();
std::optional<QVariant> value(const QString& key);
// A write is one small update (below), so it never undoes another process's change. False when
// it could not be stored (the store keeps what it held).
bool setValue(const QString& key, const QVariant& value);
bool remove(const QString& key);

// A value that shadows the stored one for the life of this process only (command-line
// overrides); never written to the file.
void setOverride(const QString& key, const QVariant& value);
std::optional<QVariant> overrideOf(const QString& key);
void clearOverrides();

// Reads, changes and writes keys as one step that no other Ovalith process (nor thread) can
// interleave with, so counters and lists updated by several processes lose nothing. Inside
// `change`, value() reads the file as it is now (overrides do not apply) and setValue() and
// remove() are written together when `change` returns. Nested calls join the outer update. Blocks
// while another process updates the store: call it off the main thread where the wait matters.
// Returns false when the writes could not be stored: then none of them is (the files keep what
// they held), and the failure has been told through StoreNotices.
bool update(const std::function<void()>& change);

// Inside update(): abandons its writes (nothing is stored; update() returns false). For a change
// whose own file write failed and has been told already.
void abandonUpdate();
// Inside update(): `undo` runs, still under the lock, if the update's writes cannot be stored, so
// a change made to a file of its own (an append) can be taken back.
void onUpdateFailed(std::function<void()> undo);
} // namespace PreferenceStore
