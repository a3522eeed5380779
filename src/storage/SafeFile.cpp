#include "storage/SafeFile.h"

#include "storage/WriteFailure.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace SafeFile {

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of `data`, going on after short writes; false with errno set on failure.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            // A signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A zero result sets no errno and could repeat forever, so it is turned into an I/O error.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        // If 4 of 10 bytes were written, the next round starts at offset 4 with 6 left.
        data += written;
        size -= written;
    }
    return true;
}

// The rename itself must reach the disk too, or a crash could bring back the old name.
void syncFolderOf(const QString& path) {
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync folders; the data itself is already synced
    ::close(fd);
}

// The file a path finally names: a symbolic link (settings kept with the dotfiles elsewhere) is
// followed to its target, link after link, so a write replaces the target and the link stays.
// A link to nothing yet names where its target will be.
QString finalTarget(const QString& path) {
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) { // the system's own limit on links in a row
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget(); // absolute, relative links resolved from their folder
    }
    return current;
}

std::optional<QString> failure(const QString& temporaryPath) {
    // Read first, because unlink() may overwrite errno.
    const QString reason = lastErrorText();
    ::unlink(encoded(temporaryPath).constData());
    return reason;
}

} // namespace

QString lastErrorText() {
    return WriteFailure::cause(errno);
}

std::optional<QString> createTemporaryBeside(const QString& linkOrPath, QString& temporaryPath) {
    const QString path = finalTarget(linkOrPath);
    const QFileInfo info(path);
    // A name already near the file system's limit (255 bytes) gets a short temporary name: the
    // dot and the six letters would not fit beside it.
    const bool nameFits = encoded(info.fileName()).size() + 8 <= NAME_MAX;
    QByteArray pattern = encoded(info.absolutePath() + u"/."_s +
                                 (nameFits ? info.fileName() : u"ovalith"_s) + u".XXXXXX"_s);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return lastErrorText();
    struct stat old {};
    if (::stat(encoded(path).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    ::close(fd);
    temporaryPath = QFile::decodeName(pattern);
    return std::nullopt;
}

std::optional<QString> replace(const QString& linkOrPath, const QByteArray& contents) {
    const QString path = finalTarget(linkOrPath);
    QString temporaryPath;
    if (auto problem = createTemporaryBeside(path, temporaryPath))
        return problem;
    const int fd = ::open(encoded(temporaryPath).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return failure(temporaryPath);
    const bool written = writeAll(fd, contents.constData(), contents.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        if (!written)
            errno = savedErrno;
        return failure(temporaryPath);
    }
    if (::rename(encoded(temporaryPath).constData(), encoded(path).constData()) != 0)
        return failure(temporaryPath);
    syncFolderOf(path);
    return std::nullopt;
}

std::optional<QString> commit(const QString& temporaryPath, const QString& linkOrPath) {
    const QString path = finalTarget(linkOrPath);
    const int fd = ::open(encoded(temporaryPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(temporaryPath);
    const bool synced = ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!synced) {
        errno = savedErrno;
        return failure(temporaryPath);
    }
    if (::rename(encoded(temporaryPath).constData(), encoded(path).constData()) != 0)
        return failure(temporaryPath);
    syncFolderOf(path);
    return std::nullopt;
}

QString brokenBackupPath(const QString& path) {
    const QString base =
        path + u".broken-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

std::optional<QString> moveAside(const QString& path, QString& error) {
    const QString backup = brokenBackupPath(path);
    // Never over a backup another process made meanwhile under the same name.
    int moved = ::renameat2(AT_FDCWD, encoded(path).constData(), AT_FDCWD,
                            encoded(backup).constData(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) // a file system without that flag
        moved = ::rename(encoded(path).constData(), encoded(backup).constData());
    if (moved != 0) {
        error = lastErrorText();
        return std::nullopt;
    }
    // The backup lies in the same folder, so one sync covers both the old and the new name.
    syncFolderOf(path);
    return backup;
}

} // namespace SafeFile
