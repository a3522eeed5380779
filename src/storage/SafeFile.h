#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writing the files Ovalith keeps so that a failure (a full disk, a file-size limit, an I/O
// error) never leaves a file shorter or emptier than it was: the new contents go to a temporary
// file beside the old one, are synced to the disk and only then renamed over it. Every write
// and sync is checked: some library writers count a short write as success.
//
// A path that is a symbolic link is written through: the link's target is replaced (atomically,
// beside the target) and the link stays as it was.
//
// Each function returns nothing on success and otherwise the reason, as the system says it.
namespace SafeFile {

// Replaces the file at `path` with `contents` at once: a reader sees the old file or the new
// one, never a part. The new file keeps the old one's permissions (0600 when there was none).
std::optional<QString> replace(const QString& path, const QByteArray& contents);

// Syncs a file written under a temporary name beside `path`, then renames it over `path`.
// The temporary file is removed on failure.
std::optional<QString> commit(const QString& temporaryPath, const QString& path);

// A new, empty, uniquely named hidden file beside `path` for writing its next contents.
std::optional<QString> createTemporaryBeside(const QString& path, QString& temporaryPath);

// Where a file that could not be read is moved aside to: beside it, named with the time,
// "compressionHistories.json.broken-20261213-174501" (with "-2", "-3" ... when taken).
QString brokenBackupPath(const QString& path);

// Moves `path` aside to brokenBackupPath() (a rename: it needs no space and keeps every
// byte). Returns the backup's path, or nothing with the reason in `error`.
std::optional<QString> moveAside(const QString& path, QString& error);

// The text of the system's last error, as from errno.
QString lastErrorText();

} // namespace SafeFile
