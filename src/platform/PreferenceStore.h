#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The user's preference store: one INI file in the XDG config folder, keys at top level. Every
// read goes to the store so a write from another process or screen is seen at the next read.
namespace PreferenceStore {
QString filePath(); // $XDG_CONFIG_HOME/ovalith/ovalith.conf
std::optional<QVariant> value(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// A value that shadows the stored one for the life of this process only (command-line
// overrides); never written to the file.
void setOverride(const QString& key, const QVariant& value);
void clearOverrides();

// Read, change and write one or more keys while holding the store's lock file, so several
// Ovalith processes updating the same key (counters, the history list) do not lose updates.
void update(const std::function<void()>& change);
} // namespace PreferenceStore
