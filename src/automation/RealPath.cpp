/*
 * Works on path text component by component. The lexical form never touches the disk, while the
 * resolved form asks lstat and readlink about the components and continues from a link's target.
 * The inside test compares text only, so both its arguments need to be in the same normalised
 * form.
 */
#include "automation/RealPath.h"

#include <QFile>
#include <QStringList>

#include <climits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace RealPath {

namespace {

constexpr int maxLinkHops = 40; // as the kernel's own limit

// Both "/srv" and "/" give "/", so going up never leaves the root.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The link's target, or nothing when `path` is no symbolic link.
std::optional<QString> linkTarget(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
    if (length < 0)
        return std::nullopt;
    // readlink adds no terminator and returns the byte count, so the buffer is cut to it.
    target.resize(length);
    return QFile::decodeName(target);
}

} // namespace

QString lexical(const QString& path) {
    QStringList kept;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return u'/' + kept.join(u'/');
}

QString resolved(const QString& path) {
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    QString real = u"/"_s;
    int hops = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".")
            continue;
        if (part == u"..") {
            real = parentOf(real);
            continue;
        }
        const QString next = joined(real, part);
        if (const auto target = linkTarget(next); target && hops < maxLinkHops) {
            // With /a/link pointing to ../b, the path /a/link/c has real "/a" and pending "c"
            // here; pending becomes "..", "b", "c" and the result is /b/c. After 40 hops a further
            // link is kept as an ordinary component, which ends a loop.
            ++hops;
            // The target replaces the link, relative to the link's folder unless absolute.
            pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
            if (target->startsWith(u'/'))
                real = u"/"_s;
            continue;
        }
        real = next;
    }
    return real;
}

bool isInside(const QString& path, const QString& folder) {
    // The root needs its own case, as appending a slash would give "//". Elsewhere that slash
    // keeps /srv/ab out of /srv/a.
    if (folder == u"/")
        return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace RealPath
