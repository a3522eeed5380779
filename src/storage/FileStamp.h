#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// Which file a path names and in what state: the device and inode, the size and the
// modification time. Two identities differ when the file was replaced, written to or cut.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;

    // The identity of the file `path` names (links followed); nothing when it cannot be read.
    static std::optional<FileStamp> of(const QString& path);
    static std::optional<FileStamp> of(const QByteArray& path); // raw path bytes
    // What changed between `before` and `now`, in words ("its size", "its modification time",
    // "it was replaced by another file").
    static QString difference(const FileStamp& before, const FileStamp& now);
};
