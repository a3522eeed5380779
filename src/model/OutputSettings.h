#pragma once

#include <QString>

#include <optional>

// What an output folder and a file-name format may be, wherever they are entered (stored
// preferences, `--set`, URL commands, watched-folder records). A folder is an absolute local
// path, never an address ("ftp://...", "udp:...") or a path relative to wherever the program
// happens to run; a name format is part of one file name, so it holds no "/" and no control character (NUL included).
namespace OutputSettings {
// Why `folder` cannot be an output folder; nothing when it can.
std::optional<QString> folderProblem(const QString& folder);
// Why `format` cannot be a file-name format; nothing when it can (an empty format can).
std::optional<QString> nameFormatProblem(const QString& format);
} // namespace OutputSettings
