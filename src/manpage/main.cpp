/*
 * Has all the pages built in memory first and writes them only when no problem was reported, so an
 * incomplete page never reaches the folder. Exit status 2 means wrong arguments, 1 a problem or a
 * failed write.
 */
#include "manpage/ManPages.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// ovalith-manpage FOLDER VERSION PREFIX: writes Ovalith's manual pages into FOLDER. Run by the
// build, so the pages always match the programs' --help.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: ovalith-manpage FOLDER VERSION PREFIX\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QStringList problems;
    const QList<ManPages::Page> pages = ManPages::all(
        {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])}, &problems);
    for (const QString& problem : std::as_const(problems))
        std::fprintf(stderr, "ovalith-manpage: %s\n", qPrintable(problem));
    if (!problems.isEmpty())
        return 1;
    if (!folder.mkpath(u"."_s)) {
        std::fprintf(stderr, "ovalith-manpage: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const ManPages::Page& page : pages) {
        // QSaveFile writes to a temporary file and replaces the page on commit(), so a failure
        // leaves that page's earlier file as it was. Pages already committed stay.
        QSaveFile file(folder.filePath(page.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(page.source.toUtf8()) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "ovalith-manpage: cannot write %s: %s\n",
                         qPrintable(file.fileName()), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
