/*
 * Reads a folder in one pass and judges raw names and paths. The name list is the entry list
 * stripped of inodes, so both fail alike. The remaining functions tell which names can become
 * paths and render the others for messages.
 */
#include "automation/FolderListing.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace FolderListing {

std::optional<QList<QByteArray>> names(const QByteArray& folderPath, QString* error) {
    auto listed = entries(folderPath, error);
    if (!listed)
        return std::nullopt;
    QList<QByteArray> names;
    names.reserve(listed->size());
    for (Entry& entry : *listed)
        names.append(std::move(entry.name));
    return names;
}

std::optional<QList<Entry>> entries(const QByteArray& folderPath, QString* error) {
    DIR* dir = ::opendir(folderPath.constData());
    if (!dir) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    QList<Entry> names;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        names.append({QByteArray(name), quint64(entry->d_ino)});
        errno = 0;
    }
    // Saved first, as closedir may overwrite errno.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(readError));
        return std::nullopt;
    }
    return names;
}

bool isSpecialFile(const QString& path) {
    struct stat info {};
    // A missing path or dangling link counts as not special.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool isUsableName(const QByteArray& rawName) {
    return QFile::encodeName(QFile::decodeName(rawName)) == rawName;
}

QString printable(const QByteArray& raw) {
    QString text;
    qsizetype i = 0;
    while (i < raw.size()) {
        const uchar lead = uchar(raw.at(i));
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        // A sequence cut off by the end of the input is escaped too.
        if (length > 0 && i + length <= raw.size()) {
            const QByteArray sequence = raw.mid(i, length);
            const QString decoded = QString::fromUtf8(sequence);
            // A genuine U+FFFD is also escaped, as \xef\xbf\xbd.
            if (!decoded.contains(QChar::ReplacementCharacter) && decoded.toUtf8() == sequence) {
                text += decoded;
                i += length;
                continue;
            }
        }
        // Only one byte is consumed, so decoding resumes right after it: 'a', 0xff, 'b' gives
        // a\xffb.
        text += QStringLiteral("\\x%1").arg(uint(lead), 2, 16, QChar(u'0'));
        ++i;
    }
    return text;
}

} // namespace FolderListing
