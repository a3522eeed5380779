#include "cli/InputList.h"

#include "model/FileType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

QString InputList::printable(const QByteArray& rawPath) {
    QString text;
    qsizetype i = 0;
    while (i < rawPath.size()) {
        const uchar lead = uchar(rawPath.at(i));
        const int length = lead < 0x80 ? 1
                           : (lead >> 5) == 0x6 ? 2
                           : (lead >> 4) == 0xe ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        if (length > 0 && i + length <= rawPath.size()) {
            const QByteArray sequence = rawPath.mid(i, length);
            const QString decoded = QString::fromUtf8(sequence);
            if (!decoded.contains(QChar::ReplacementCharacter) && decoded.toUtf8() == sequence) {
                text += decoded;
                i += length;
                continue;
            }
        }
        text += u"\\x%1"_s.arg(uint(lead), 2, 16, QChar(u'0'));
        ++i;
    }
    return text;
}

InputList InputList::fromArguments(const QByteArrayList& paths) {
    InputList list;
    QList<QString> files;
    QList<QString> folders;
    for (const QByteArray& raw : paths) {
        const QString path = QFile::decodeName(raw);
        if (QFile::encodeName(path) != raw) {
            list.rejected.append({printable(raw),
                                  u"the file name is not valid UTF-8 and cannot be processed"_s});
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
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                  QDir::Name);
        for (const QString& entry : entries)
            files.append(dir.filePath(entry));
    }
    for (const QString& file : std::as_const(files)) {
        if (FileType::classify(file).isSupported())
            list.urls.append(QUrl::fromLocalFile(file));
        else
            list.unsupported.append(file);
    }
    return list;
}
