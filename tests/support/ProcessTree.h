#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The live (not yet ended) children of process `parent` whose name starts as `name` does
// (the kernel keeps 15 characters of it), read from /proc.
inline QList<qint64> liveChildren(qint64 parent, const QString& name) {
    QList<qint64> found;
    const QString parentText = QString::number(parent);
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."; the name may hold spaces and parentheses.
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype open = line.indexOf(u'('), close = line.lastIndexOf(u')');
        if (open < 0 || close < open)
            continue;
        const QString comm = line.mid(open + 1, close - open - 1);
        const QStringList rest = line.mid(close + 2).split(u' ');
        if (rest.size() > 1 && rest[0] != QStringLiteral("Z") && rest[1] == parentText &&
            name.startsWith(comm))
            found.append(pid.toLongLong());
    }
    return found;
}

// Whether process `pid` is still running (not gone, not a zombie).
inline bool isAlive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QString line = QString::fromUtf8(stat.readAll());
    return line.mid(line.lastIndexOf(u')') + 2, 1) != QStringLiteral("Z");
}
