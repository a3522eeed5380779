#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The user's preference store: one INI file in the XDG config folder, keys at top level, and
// beside it one file per document-sized key ("compressionHistories.json" for the history list,
// which grows to megabytes). Every read goes to the store so a write from another process or
// screen is seen at the next read.
namespace PreferenceStore {
QString filePath(); // $XDG_CONFIG_HOME/ovalith/ovalith.conf
std::optional<QVariant> value(const QString& key);
// A write is one small update (below), so it never undoes another process's change.
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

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
void update(const std::function<void()>& change);
} // namespace PreferenceStore
