/*
 * Renames a file into a Trash folder on its own file system, and reads back from a Trash record
 * where a file came from. `move` gets the device from lstat, has `locationFor` pick and prepare a
 * folder on it, then tries names from `candidateName` until record and file both fit under one. A
 * failure before the file has moved removes the record again. `Location::topDir` decides whether a
 * record holds a relative path, and `originalPath` works that folder out again from where the
 * record lies.
 */
#include "platform/Trash.h"

#include "platform/FileMoves.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace Trash {

namespace {

// The longest file name most Linux file systems accept, in bytes.
constexpr qsizetype maxNameBytes = 255;
const QByteArray infoSuffix = ".trashinfo";

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

struct Location {
    QByteArray folder; // holds "files" and "info"
    QByteArray topDir; // empty for the home Trash, whose records hold absolute paths
};

// lstat looks at the entry itself, so a symbolic link fails the folder test even when it leads to
// a folder.
bool isOwnPrivateFolder(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

// An existing entry of any kind counts as success, a file or a link included, so `prepare` checks
// type and owner right after each call.
bool makeFolder(const QByteArray& path) {
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// A Trash folder with its "files" and "info", made where missing; only folders of our own,
// never a symbolic link someone put there.
bool prepare(const QByteArray& folder) {
    if (!makeFolder(folder) || !isOwnPrivateFolder(folder))
        return false;
    for (const char* sub : {"/files", "/info"}) {
        const QByteArray path = folder + sub;
        if (!makeFolder(path) || !isOwnPrivateFolder(path))
            return false;
    }
    return true;
}

// Follows symbolic links. The empty result of a failed stat differs from every device number, so
// callers take such a path for one on another file system.
std::optional<dev_t> deviceOf(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The mount point of the file system holding `folder`: the highest folder above it on the same
// device.
QByteArray topDirOf(const QByteArray& folder, dev_t device) {
    QByteArray top = folder;
    // With /mnt/usb on a device of its own, "/mnt/usb/docs" climbs to "/mnt/usb" and stops there,
    // because "/mnt" is on another device.
    while (top != "/") {
        const QByteArray parent = parentOf(top);
        if (deviceOf(parent) != device)
            break;
        top = parent;
    }
    return top;
}

std::optional<Location> locationFor(const QByteArray& path, dev_t device, QString* error) {
    const QByteArray home = QFile::encodeName(homeTrash());
    // The parent folder must exist before its device can be asked for; the Trash folder itself may
    // still be missing here.
    QDir().mkpath(QFileInfo(homeTrash()).absolutePath());
    if (deviceOf(parentOf(home)) == device) {
        if (prepare(home))
            return Location{home, {}};
        *error = QCoreApplication::translate("Trash", "the Trash folder %1 cannot be used")
                     .arg(homeTrash());
        // There is no fallback to a top folder: with the home Trash unusable, the move fails.
        return std::nullopt;
    }

    const QByteArray top = topDirOf(parentOf(path), device);
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    // $topdir/.Trash, set up by an administrator: a real folder with the sticky bit.
    struct stat shared {};
    const QByteArray sharedTrash = base + "/.Trash";
    if (::lstat(sharedTrash.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) && prepare(sharedTrash + '/' + uid))
        return Location{sharedTrash + '/' + uid, top};
    // Otherwise $topdir/.Trash-$uid, our own.
    const QByteArray ownTrash = base + "/.Trash-" + uid;
    if (prepare(ownTrash))
        return Location{ownTrash, top};
    *error =
        QCoreApplication::translate("Trash", "no Trash can be used on the file system of %1 (%2)")
            .arg(QFile::decodeName(path), QFile::decodeName(top));
    return std::nullopt;
}

// A name of at most `limit` bytes, cut at a UTF-8 character boundary and keeping the
// extension where possible.
QByteArray fitted(const QByteArray& name, qsizetype limit) {
    if (name.size() <= limit)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    // A leading dot, as in ".bashrc", starts no extension, and one of half the limit or more is
    // not kept. With a limit of 233, a 300-byte name ending in ".jpeg" keeps 228 bytes plus those
    // 5.
    const QByteArray ext = dot > 0 && name.size() - dot < limit / 2 ? name.mid(dot) : QByteArray();
    qsizetype keep = limit - ext.size();
    // `keep` is the index of the first byte dropped. While that byte has the form 10xxxxxx, it
    // continues a character, so the cut moves left.
    while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep; // never split a multi-byte character
    return name.left(keep) + ext;
}

// The first try is the name itself; later ones put their number before the extension: "photo.jpg",
// then "photo.2.jpg". ".bashrc" becomes ".bashrc.2".
QByteArray candidateName(const QByteArray& name, int n) {
    // 255 less the suffix's 10 bytes and 12 more leaves 233. The longest counter, ".9999", adds 5,
    // so a record's name has at most 248 bytes.
    const qsizetype room = maxNameBytes - infoSuffix.size() - 12; // room for ".NNN" counters
    const QByteArray fit = fitted(name, room);
    if (n == 1)
        return fit;
    const qsizetype dot = fit.lastIndexOf('.');
    const QByteArray counter = '.' + QByteArray::number(n);
    if (dot > 0)
        return fit.left(dot) + counter + fit.mid(dot);
    return fit + counter;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += written;
    }
    return true;
}

// Renaming a file away changes the folder that holds it, so a permission error is explained by
// naming that folder.
QString readOnlyReason(const QByteArray& path, int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return QCoreApplication::translate("Trash", "its folder %1 is read-only (%2)")
            .arg(QFile::decodeName(parentOf(path)), errorText(error));
    return errorText(error);
}

} // namespace

QString homeTrash() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(dataHome) + u"/Trash"_s;
}

QByteArray encodedPath(const QByteArray& path) {
    return path.toPercentEncoding("/");
}

std::optional<QByteArray> originalPath(const QString& infoPath) {
    return originalPath(QFile::encodeName(QFileInfo(infoPath).absoluteFilePath()));
}

std::optional<QByteArray> originalPath(const QByteArray& infoPath) {
    const int fd = ::open(infoPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(fd);
    bool inGroup = false;
    std::optional<QByteArray> path;
    for (const QByteArray& rawLine : text.split('\n')) {
        // Trimming costs no part of a name written by `encodedPath`, which turns spaces into
        // "%20". If the group has several Path lines, the last one counts.
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('['))
            inGroup = line == "[Trash Info]";
        else if (inGroup && line.startsWith("Path="))
            path = QByteArray::fromPercentEncoding(line.mid(5));
    }
    if (!path || path->isEmpty())
        return std::nullopt;
    if (path->startsWith('/'))
        return path;
    // A record in a file system's own Trash is relative to that file system's top folder:
    // <top>/.Trash/<uid>/info/x or <top>/.Trash-<uid>/info/x.
    const QByteArray trash = parentOf(parentOf(infoPath));
    // From "/mnt/usb/.Trash/1000/info/x.trashinfo" this gives "/mnt/usb/.Trash", so one more step
    // up is needed. With "/mnt/usb/.Trash-1000" it is the top folder at once.
    QByteArray top = parentOf(trash);
    if (top.endsWith("/.Trash"))
        top = parentOf(top);
    return (top == "/" ? QByteArray() : top) + '/' + *path;
}

// The byte version takes the name after the last slash, so a trailing slash would leave it empty;
// cleaning removes it. Links are not resolved: a link is trashed itself, not its target.
Outcome move(const QString& path, const std::optional<FileStamp>& expected) {
    return move(QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), expected);
}

Outcome move(const QByteArray& path, const std::optional<FileStamp>& expected) {
    Outcome outcome;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        outcome.error = errorText(errno);
        return outcome;
    }
    const auto location = locationFor(path, info.st_dev, &outcome.error);
    if (!location)
        return outcome;

    // With topDir "/mnt/usb" (8 bytes), 9 bytes are skipped and "/mnt/usb/docs/a.txt" is recorded
    // as "docs/a.txt". For "/" the one slash is also the separator.
    const QByteArray recorded =
        location->topDir.isEmpty()
            ? path
            : path.mid(location->topDir == "/" ? 1 : location->topDir.size() + 1);
    const QByteArray record =
        "[Trash Info]\nPath=" + encodedPath(recorded) + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1() + '\n';
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);

    for (int n = 1; n < 10000; ++n) {
        const QByteArray trashName = candidateName(name, n);
        const QByteArray infoFile = location->folder + "/info/" + trashName + infoSuffix;
        const QByteArray target = location->folder + "/files/" + trashName;
        // The record first: its exclusive creation reserves the name among all trashers.
        const int fd = ::open(infoFile.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            outcome.error =
                QCoreApplication::translate("Trash", "the Trash cannot record the file (%1)")
                    .arg(errorText(errno));
            return outcome;
        }
        // The record's contents are flushed before the file moves; otherwise a crash could leave a
        // trashed file whose origin is lost.
        const bool written = writeAll(fd, record) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written) {
            outcome.error =
                QCoreApplication::translate("Trash", "the Trash cannot record the file (%1)")
                    .arg(errorText(errno));
            ::unlink(infoFile.constData());
            return outcome;
        }
        const FileMoves::Outcome moved = FileMoves::renameNoReplace(path, target);
        if (moved.result == FileMoves::Result::nameTaken) {
            ::unlink(infoFile.constData()); // a stray file without a record holds this name
            continue;
        }
        if (moved.result == FileMoves::Result::failed) {
            ::unlink(infoFile.constData());
            outcome.error = readOnlyReason(path, moved.errorNumber);
            return outcome;
        }

        outcome.trashedPath = QFile::decodeName(target);
        outcome.infoPath = QFile::decodeName(infoFile);
        struct stat now {};
        // The stamp is taken at the target, after the rename, so a change made just before the
        // move is noticed too.
        if (expected && ::lstat(target.constData(), &now) == 0 && S_ISREG(now.st_mode)) {
            const auto arrived = FileStamp::of(target);
            if (!arrived || !(*arrived == *expected)) {
                // Changed at the last moment: it goes back where it was, and the record with it.
                if (FileMoves::renameNoReplace(target, path).result == FileMoves::Result::moved) {
                    ::unlink(infoFile.constData());
                    // Cleared only once the file is back. If its old name was taken meanwhile, the
                    // paths stay set and tell the caller where the file lies, although `moved` is
                    // false.
                    outcome.trashedPath.clear();
                    outcome.infoPath.clear();
                }
                outcome.error = arrived ? FileStamp::difference(*expected, *arrived)
                                        : QCoreApplication::translate(
                                              "Trash", "it changed while it was being compressed");
                return outcome;
            }
        }
        outcome.moved = true;
        return outcome;
    }
    outcome.error =
        QCoreApplication::translate("Trash", "the Trash has no free name for this file");
    return outcome;
}

} // namespace Trash
