#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Archives written with libarchive at test time, in the formats the tool installer unpacks.
namespace TestArchive {

enum class Format { sevenZip, tarBzip2, zip };

struct Entry {
    enum class Type { file, folder, symlink, hardlink };
    QByteArray path;
    QByteArray content;    // files
    QByteArray linkTarget; // links
    Type type = Type::file;
    int mode = 0755;

    static Entry file(const QByteArray& path, const QByteArray& content, int mode = 0755) {
        return {path, content, {}, Type::file, mode};
    }
    static Entry symlink(const QByteArray& path, const QByteArray& target) {
        return {path, {}, target, Type::symlink, 0777};
    }
    static Entry hardlink(const QByteArray& path, const QByteArray& target) {
        return {path, {}, target, Type::hardlink, 0644};
    }
};

// Writes the archive to `path`; fails the current test and returns false when it cannot.
bool write(const QString& path, Format format, const QList<Entry>& entries);
// The archive's bytes.
QByteArray build(Format format, const QList<Entry>& entries);

// A tiny executable that prints "<name> version test" and exits 0.
QByteArray toolScript(const QString& name);

} // namespace TestArchive
