#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The names of the entries directly inside a folder, hidden ones included, in the order the
// file system returns them (no sorting: the order is part of what callers promise). Names are
// raw bytes, as file names on Linux need not be UTF-8.
namespace FolderListing {
struct Entry {
    QByteArray name;
    quint64 inode = 0; // tells a file replaced under the same name from the one before
};
// Nothing, with `error` describing why, when the folder cannot be listed.
std::optional<QList<Entry>> entries(const QByteArray& folderPath, QString* error = nullptr);
std::optional<QList<QByteArray>> names(const QByteArray& folderPath, QString* error = nullptr);
// True for FIFOs, sockets and devices: things that exist but are neither a file nor a folder
// (symbolic links are followed).
bool isSpecialFile(const QString& path);
// Whether a raw name survives the trip to text and back. Other names (not valid UTF-8) cannot be
// handed on as paths: they would name another file, or none.
bool isUsableName(const QByteArray& rawName);
// The display form of a raw name or path: bytes that are not valid UTF-8 shown as \xNN.
QString printable(const QByteArray& raw);
} // namespace FolderListing
