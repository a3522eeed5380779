/*
 * Reads and sets file metadata through POSIX calls, with paths encoded by QFile::encodeName.
 * Failures come back as false or an empty optional, without the reason. Times travel as whole
 * nanoseconds since the epoch, split into seconds and remainder only for the system call. Tags and
 * the result mark are extended attributes, so they depend on the file system's support for them.
 */
#include "platform/FileAttributes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace FileAttributes {

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QDateTime> creationDate(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime birth = info.birthTime();
    // An existing file can still lack a birth time; that counts as no date.
    if (!birth.isValid())
        return std::nullopt;
    return birth;
}

bool setCreationDate(const QString& path, const QDateTime& date) {
    const qint64 ms = date.toMSecsSinceEpoch();
    timespec times[2];
    times[0].tv_sec = ms / 1000;
    times[0].tv_nsec = (ms % 1000) * 1000000;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

namespace {
qint64 nanoseconds(const timespec& time) {
    // Widened before multiplying so the product is computed in 64 bits.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
timespec timespecOf(qint64 nanoseconds) {
    timespec time{};
    time.tv_sec = time_t(nanoseconds / 1'000'000'000);
    time.tv_nsec = long(nanoseconds % 1'000'000'000);
    // Division rounds towards zero, but tv_nsec must lie in 0 to 999,999,999. For example, -1
    // gives 0 s and -1 ns, which becomes -1 s and 999,999,999 ns.
    if (time.tv_nsec < 0) { // before 1970
        time.tv_nsec += 1'000'000'000;
        --time.tv_sec;
    }
    return time;
}
} // namespace

std::optional<FileTimes> timesOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileTimes{nanoseconds(info.st_atim), nanoseconds(info.st_mtim)};
}

bool setTimes(const QString& path, const FileTimes& times) {
    const timespec both[2] = {timespecOf(times.accessedNanoseconds),
                              timespecOf(times.modifiedNanoseconds)};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, 0) == 0;
}

// The group is settled before the mode, so group permissions are granted only once the right group
// is in place. The input may be a link; the result must be a regular file itself, because chown
// and chmod would follow a link to some other file.
bool giveAccessOf(const QString& input, const QString& result) {
    struct stat from {};
    if (::stat(QFile::encodeName(input).constData(), &from) != 0)
        return false;
    const QByteArray target = QFile::encodeName(result);
    struct stat to {};
    if (::lstat(target.constData(), &to) != 0 || !S_ISREG(to.st_mode))
        return false;
    mode_t mode = from.st_mode & 0777; // no set-id or sticky bits
    // A uid of -1 leaves the owner alone. If the group change is refused, an input of 0640 gives a
    // result of 0600.
    if (to.st_gid != from.st_gid && ::chown(target.constData(), uid_t(-1), from.st_gid) != 0)
        mode &= ~mode_t(0070);
    return ::chmod(target.constData(), mode) == 0;
}

bool copyTags(const QString& from, const QString& to) {
    static constexpr char name[] = "user.xdg.tags";
    const QByteArray source = QFile::encodeName(from);
    // A null buffer of size 0 asks only for the value's length. A missing attribute gives -1, and
    // an empty one is treated as no tags.
    const ssize_t size = ::getxattr(source.constData(), name, nullptr, 0);
    if (size <= 0)
        return false;
    std::vector<char> value(static_cast<size_t>(size));
    // If the value grew since its length was asked, this call fails and nothing is copied.
    const ssize_t read = ::getxattr(source.constData(), name, value.data(), value.size());
    if (read <= 0)
        return false;
    return ::setxattr(QFile::encodeName(to).constData(), name, value.data(),
                      static_cast<size_t>(read), 0) == 0;
}

namespace {
constexpr const char* resultAttribute = "user.org.ovalith.result";
}

bool markAsResult(const QString& path) {
    return ::setxattr(QFile::encodeName(path).constData(), resultAttribute, "1", 1, 0) == 0;
}

bool isMarkedAsResult(const QString& path) {
    // Only the attribute's presence counts; its value is not read.
    return ::getxattr(QFile::encodeName(path).constData(), resultAttribute, nullptr, 0) >= 0;
}

} // namespace FileAttributes
