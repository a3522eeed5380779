#include "codecs/ImageFileWriter.h"

#include "storage/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace ImageFileWriter {

namespace {

// Writes all of `data`, going on after short writes; false with errno set on failure.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

// Plain system calls rather than QSaveFile: its error text for a full disk or a file size limit
// was "Unknown error", and the cause is what the user needs to hear.
std::optional<QString> write(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    // Created as any new file is (the umask applies), under a name no one else uses.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QFile::encodeName(info.absolutePath() + u"/."_s + info.fileName() + u'.' +
                                      QString::number(QRandomGenerator::global()->generate(), 36));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return WriteFailure::cause(errno);
    }
    if (fd < 0)
        return WriteFailure::cause(EEXIST);
    // On the disk before it can replace anything: the input may go to the Trash next.
    bool written = writeAll(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        written = false;
        error = errno;
    }
    if (written)
        return std::nullopt;
    ::unlink(temporary.constData());
    return WriteFailure::cause(error);
}

} // namespace ImageFileWriter
