/*
 * Turns the text of a checksum list into a lookup from bare file name to lower-case hex digest,
 * and hashes files into the same form so that the two can be compared byte for byte.
 */
#include "tools/ChecksumList.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

ChecksumList ChecksumList::parse(const QByteArray& text) {
    ChecksumList list;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype gap = line.indexOf(' ');
        if (gap != 64)
            continue;
        const QByteArray sum = line.left(64).toLower();
        // fromHex skips characters that are not hex digits, so 63 digits and one "g" still give 32
        // bytes; converting back and comparing rejects such a line.
        if (QByteArray::fromHex(sum).size() != 32 || QByteArray::fromHex(sum).toHex() != sum)
            continue;
        QByteArray name = line.mid(65).trimmed();
        if (name.startsWith('*'))
            name.remove(0, 1);
        if (name.isEmpty())
            continue;
        // Lists made from the server's root name files as "binaries/ffmpeg.7z". A name ending
        // in "/" is a folder, no file to look up.
        const QString fileName = QFileInfo(QString::fromUtf8(name)).fileName();
        if (fileName.isEmpty())
            continue;
        // The folder part is gone by now, so of two lines with the same file name the later one
        // wins.
        list.m_sums.insert(fileName, sum);
    }
    return list;
}

std::optional<ChecksumList> ChecksumList::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that opens but has no usable line gives an empty list, not nullopt.
    return parse(file.readAll());
}

std::optional<QByteArray> ChecksumList::expectedFor(const QString& fileName) const {
    if (auto it = m_sums.constFind(fileName); it != m_sums.cend())
        return *it;
    return std::nullopt;
}

std::optional<QByteArray> ChecksumList::sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}
