#pragma once

#include "storage/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The freedesktop.org Trash: the home Trash ($XDG_DATA_HOME/Trash) for files on the home
// folder's file system, and the Trash at the top of their own file system ($topdir/.Trash/$uid
// or $topdir/.Trash-$uid) for the others, so a file never has to be copied across devices. The
// ".trashinfo" record is written first, with an exclusive create that reserves the name, and
// names the original path percent-encoded, so every file manager restores it under its own
// name.
namespace Trash {

struct Outcome {
    bool moved = false;
    QString trashedPath; // where the file is now (inside "files")
    QString infoPath;    // its ".trashinfo" record
    QString error;       // why the file stayed where it was
};

// Moves a file or folder to the Trash. With `expected`, the file must still be that file (same
// device, inode, size and modification time) when it reaches the Trash; otherwise it is put
// back and the move counts as failed.
Outcome move(const QString& path, const std::optional<FileStamp>& expected = std::nullopt);
// The same for a path given as raw bytes (a name that is not valid UTF-8 cannot be a QString).
Outcome move(const QByteArray& path, const std::optional<FileStamp>& expected = std::nullopt);

// The home Trash folder (holding "files" and "info").
QString homeTrash();

// The "Path" value for a path: every byte outside the unreserved URL characters and "/"
// percent-encoded, whatever the bytes (spaces, "%", newlines, names that are not UTF-8).
QByteArray encodedPath(const QByteArray& path);
// The original location recorded in a ".trashinfo" file, as raw path bytes, made absolute
// for records of a file system's own Trash; nothing when the record cannot be read.
std::optional<QByteArray> originalPath(const QByteArray& infoPath);
std::optional<QByteArray> originalPath(const QString& infoPath);

} // namespace Trash
