#include "cli/InputList.h"

#include "automation/FolderListing.h"
#include "engine/UniqueInputs.h"
#include "model/FileType.h"
#include "platform/FileAttributes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

QString InputList::printable(const QByteArray& rawPath) {
    return FolderListing::printable(rawPath);
}

namespace {
QString notRegular() {
    return QCoreApplication::translate(
        "InputList", "not a regular file (a pipe, device or socket), which cannot be compressed");
}
} // namespace

InputList InputList::fromArguments(const QByteArrayList& paths) {
    const QString notUtf8 = QCoreApplication::translate(
        "InputList", "the file name is not valid UTF-8 and cannot be processed");
    InputList list;
    QList<QString> files;
    QList<QString> folders;
    for (const QByteArray& raw : paths) {
        const QString path = QFile::decodeName(raw);
        if (QFile::encodeName(path) != raw) {
            list.rejected.append({printable(raw), notUtf8, raw});
            continue;
        }
        const QFileInfo info(path);
        if (!info.exists()) {
            list.rejected.append(
                {path, QCoreApplication::translate("InputList", "no such file or folder")});
            continue;
        }
        if (!info.isDir() && !FileAttributes::isRegularFile(path)) {
            list.rejected.append({path, notRegular()});
            continue;
        }
        (info.isDir() ? folders : files).append(info.absoluteFilePath());
    }
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        if (!dir.isReadable()) {
            list.rejected.append(
                {folder, QCoreApplication::translate("InputList", "the folder cannot be read")});
            continue;
        }
        // One level, in name order; subfolders are left out. A name that is not valid UTF-8
        // cannot be handed on (it would name another file, or none), so it is reported; so is a
        // pipe, device or socket named like media, which a tool would wait on forever.
        const QByteArray rawFolder = QFile::encodeName(folder) + '/';
        QStringList entries;
        for (const QByteArray& name :
             FolderListing::names(rawFolder).value_or(QList<QByteArray>())) {
            if (!FolderListing::isUsableName(name)) {
                list.rejected.append({printable(rawFolder + name), notUtf8, rawFolder + name});
                continue;
            }
            const QString entry = dir.filePath(QFile::decodeName(name));
            if (QFileInfo(entry).isDir())
                continue;
            if (FileAttributes::isRegularFile(entry))
                entries.append(entry);
            else if (FileType::classify(entry).isSupported())
                list.rejected.append({entry, notRegular()});
        }
        std::sort(entries.begin(), entries.end());
        files += entries;
    }
    // A file named twice ("a.jpg ./a.jpg", a link to it, a folder and a file in it) is
    // compressed and reported once.
    QSet<QString> seen;
    for (const QString& file : std::as_const(files)) {
        const QString key = UniqueInputs::keyOf(file);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (FileType::classify(file).isSupported())
            list.urls.append(QUrl::fromLocalFile(file));
        else
            list.unsupported.append(file);
    }
    return list;
}
