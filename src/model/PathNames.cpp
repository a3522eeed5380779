/*
 * Splits paths into name pieces and builds file names that stay within a byte limit. The extension
 * and the base name both start from lastComponent and cut at the same dot. numberedName relies on
 * fitBaseName for its length.
 */
#include "model/PathNames.h"

namespace PathNames {

QString lastComponent(const QString& path) {
    QStringView view(path);
    // The size test leaves "/" alone, whose last component then comes out empty; "/a/b/" gives
    // "b".
    while (view.size() > 1 && view.endsWith(u'/'))
        view.chop(1);
    const qsizetype slash = view.lastIndexOf(u'/');
    return (slash < 0 ? view : view.mid(slash + 1)).toString();
}

QString extension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

QString baseName(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name;
    return name.left(dot);
}

} // namespace PathNames

#include <QFile>

namespace PathNames {

QString fitBaseName(const QString& base, const QString& tail, qsizetype maxBytes) {
    // Negative when the tail alone is over the limit; the result is then empty.
    const qsizetype room = maxBytes - QFile::encodeName(tail).size();
    if (QFile::encodeName(base).size() <= room)
        return base;
    QString fitted;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < base.size();) {
        // One character: a surrogate pair counts as one.
        const qsizetype length = base.at(i).isHighSurrogate() && i + 1 < base.size() ? 2 : 1;
        const QString character = base.mid(i, length);
        const qsizetype size = QFile::encodeName(character).size();
        // Stops at the first character that does not fit, so the result is a prefix: "ééé" in
        // UTF-8 with room for 5 bytes gives "éé", 4 bytes.
        if (bytes + size > room)
            break;
        fitted += character;
        bytes += size;
        i += length;
    }
    return fitted;
}

} // namespace PathNames

namespace PathNames {

QString numberedName(const QString& base, int n, const QString& extension) {
    // For n = 2 and "jpg" the tail is " 2.jpg", 6 bytes, which leaves 249 of 255 for the base.
    const QString tail = u' ' + QString::number(n) + u'.' + extension;
    return fitBaseName(base, tail) + tail;
}

} // namespace PathNames
