/*
 * Captures a file's identity and state with a single stat call, and puts into words how two such
 * captures differ. The QString overload only encodes the path and hands it to the byte one.
 */
#include "storage/FileStamp.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

std::optional<FileStamp> FileStamp::of(const QString& path) {
    return of(QFile::encodeName(path));
}

std::optional<FileStamp> FileStamp::of(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    // Widened before multiplying, so the product is 64-bit: 5 s and 20 ns give 5000000020.
    return FileStamp{info.st_dev, info.st_ino, qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

QString FileStamp::difference(const FileStamp& before, const FileStamp& now) {
    // Inode numbers are unique only within one device, so both count. Tested first: a new file
    // renamed over the old one is reported as a replacement, whatever its size and time.
    if (before.device != now.device || before.inode != now.inode)
        return QCoreApplication::translate("FileStamp", "it was replaced by another file");
    const bool size = before.size != now.size;
    const bool time = before.modifiedNanoseconds != now.modifiedNanoseconds;
    if (size && time)
        return QCoreApplication::translate("FileStamp",
                                           "its size and its modification time changed");
    if (size)
        return QCoreApplication::translate("FileStamp", "its size changed");
    if (time)
        return QCoreApplication::translate("FileStamp", "its modification time changed");
    return u" changed"_s; // the same file, unchanged: callers ask only about changed ones
}
