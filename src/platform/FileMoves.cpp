#include "platform/FileMoves.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileMoves {

namespace {

Outcome fromErrno(int error) {
    if (error == EEXIST || error == ENOTEMPTY)
        return {Result::nameTaken, {}};
    return {Result::failed, QString::fromLocal8Bit(std::strerror(error)), error};
}

bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

} // namespace

Outcome renameNoReplace(const QString& from, const QString& to) {
    return renameNoReplace(QFile::encodeName(from), QFile::encodeName(to));
}

Outcome renameNoReplace(const QByteArray& source, const QByteArray& target) {
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return {Result::moved, {}};
    if (!unsupported(errno))
        return fromErrno(errno);

    // Older or foreign file systems: a hard link claims the name atomically.
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0)
        return fromErrno(errno);
    if (!S_ISDIR(info.st_mode)) {
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return {Result::moved, {}};
        }
        if (errno == EEXIST)
            return {Result::nameTaken, {}};
        if (errno != EPERM && !unsupported(errno))
            return fromErrno(errno);
    }

    // No hard links either (FAT, some network shares): claim the name with an exclusively
    // created placeholder, which the rename then replaces; only our own placeholder is ever
    // replaced.
    const int placeholder = S_ISDIR(info.st_mode)
                                ? ::mkdir(target.constData(), 0700)
                                : ::open(target.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (placeholder < 0)
        return fromErrno(errno);
    if (!S_ISDIR(info.st_mode))
        ::close(placeholder);
    if (::rename(source.constData(), target.constData()) == 0)
        return {Result::moved, {}};
    const int error = errno;
    if (S_ISDIR(info.st_mode))
        ::rmdir(target.constData());
    else
        ::unlink(target.constData());
    return fromErrno(error);
}

} // namespace FileMoves
