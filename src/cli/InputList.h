#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// The input list the main window would form from the same files: folders expanded one level,
// unsupported files left out. Paths that cannot be used are reported, not dropped silently.
struct InputList {
    struct Rejected {
        QString path; // printable (see below)
        QString reason;
        QByteArray rawPath = {}; // the bytes as given, when `path` had to escape some
    };
    QList<QUrl> urls;
    QList<QString> unsupported;
    QList<Rejected> rejected;

    static InputList fromArguments(const QByteArrayList& paths);
    // The display form of a raw path: invalid UTF-8 bytes shown as \xNN escapes.
    static QString printable(const QByteArray& rawPath);
};
