#include "cli/InputList.h"

#include "automation/FolderListing.h"
#include "model/FileType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString InputList::printable(const QByteArray& rawPath) {
    return FolderListing::printable(rawPath);
}

InputList InputList::fromArguments(const QByteArrayList& paths) {
    const QString notUtf8 = u"the file name is not valid UTF-8 and cannot be processed"_s;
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
            list.rejected.append({path, u"no such file or folder"_s});
            continue;
        }
        (info.isDir() ? folders : files).append(info.absoluteFilePath());
    }
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        if (!dir.isReadable()) {
            list.rejected.append({folder, u"the folder cannot be read"_s});
            continue;
        }
        // One level, in name order; subfolders are left out. A name that is not valid UTF-8
        // cannot be handed on (it would name another file, or none), so it is reported.
        const QByteArray rawFolder = QFile::encodeName(folder) + '/';
        QStringList entries;
        for (const QByteArray& name :
             FolderListing::names(rawFolder).value_or(QList<QByteArray>())) {
            if (!FolderListing::isUsableName(name))
                list.rejected.append({printable(rawFolder + name), notUtf8, rawFolder + name});
            else if (const QString entry = dir.filePath(QFile::decodeName(name));
                     !QFileInfo(entry).isDir())
                entries.append(entry);
        }
        std::sort(entries.begin(), entries.end());
        files += entries;
    }
    for (const QString& file : std::as_const(files)) {
        if (FileType::classify(file).isSupported())
            list.urls.append(QUrl::fromLocalFile(file));
        else
            list.unsupported.append(file);
    }
    return list;
}
