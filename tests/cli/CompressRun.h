#pragma once

#include "cli/CompressCommand.h"

#include <QFile>

// Which of the two output streams the command is told are terminals.
struct Terminals {
    bool out = false;
    bool err = false;
};

// Runs `ovalith compress` in process with the given raw arguments and collects its output.
struct CompressRun {
    int status;
    QString out;
    QString err;

    static CompressRun with(const QByteArrayList& arguments, Terminals terminals = {}) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        CliContext context{arguments, outStream, errStream, terminals.out, terminals.err};
        const int status = CompressCommand::run(context);
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }
};

inline QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}
