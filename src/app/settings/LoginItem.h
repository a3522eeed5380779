#pragma once

#include <QString>

#include <optional>

// Launch at login through the freedesktop autostart folder: the application starts with the
// session when "$XDG_CONFIG_HOME/autostart/<application id>.desktop" is there (and is not
// marked hidden, which is how a desktop's own settings switch an entry off).
namespace LoginItem {
QString entryPath();
bool isEnabled();
// Writes or removes the entry; nothing on success, otherwise why it failed.
std::optional<QString> setEnabled(bool on);
// The entry that starts `program`.
QByteArray entryText(const QString& program);
// `argument` quoted for an Exec line, as the desktop entry format asks.
QString quotedExecArgument(const QString& argument);
} // namespace LoginItem
