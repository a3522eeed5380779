#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// File facts that QFileInfo does not cover in the form the runners need.
namespace FileAttributes {
// A plain file (links followed): not a folder, pipe, device or socket, which a tool reading it
// could wait on forever.
bool isRegularFile(const QString& path);
// The birth time, where the file system records one.
std::optional<QDateTime> creationDate(const QString& path);
// Linux cannot set a birth time; the access and modification times carry the date instead.
bool setCreationDate(const QString& path, const QDateTime& date);
// The access and modification times, to the nanosecond: what a file manager shows as a file's
// date, and what "Retain creation date" carries from an input to its result on Linux.
struct FileTimes {
    qint64 accessedNanoseconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileTimes&) const = default;
};
std::optional<FileTimes> timesOf(const QString& path);
bool setTimes(const QString& path, const FileTimes& times);
// Gives `result` the permission bits of `input` and, where the system allows it, its group, so a
// result that replaces a private file is as private. When the group cannot be given, the
// result's group gets no access: the result is never open to more people than the input.
bool giveAccessOf(const QString& input, const QString& result);
// Copies the freedesktop tag attribute "user.xdg.tags" as it is; false when there is none.
bool copyTags(const QString& from, const QString& to);
// Marks a file as a result of Ovalith's (an extended attribute that moves and renames keep), so
// that a watched folder never takes it for a new input, whichever process wrote it. False
// where the file system keeps no extended attributes.
bool markAsResult(const QString& path);
bool isMarkedAsResult(const QString& path);
} // namespace FileAttributes
