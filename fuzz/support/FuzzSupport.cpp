/*
 * Gives a fuzz process its own folders and points the environment at them, so that code which
 * looks up home, configuration or temporary paths lands there. Initialization has to come first:
 * the folder getters and the store reset all go through one shared temporary folder, which lives
 * until the process exits. The remaining functions serve the checks: one prints a broken property
 * and aborts, and two describe a folder tree as text and show how two such descriptions differ.
 */
#include "support/FuzzSupport.h"

#include "settings/PreferenceStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace FuzzSupport {

namespace {

// Null until initialize() runs, and below() dereferences it unchecked.
std::unique_ptr<QTemporaryDir> folders;
std::unique_ptr<QCoreApplication> application;

QString below(const char* name) {
    return folders->path() + u'/' + QString::fromLatin1(name);
}

// Qt's warnings about odd input ("Broken filename passed to function") are expected here and
// would bury libFuzzer's own report.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Messages of other severities are dropped, critical ones included.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::abort();
    }
}

// The application object goes first, while its folders still exist; destroying the QTemporaryDir
// then deletes the whole tree.
void removeFolders() {
    application.reset();
    folders.reset();
}

} // namespace

void initialize(int* argc, char*** argv) {
    // Memory-backed when the machine has it: several targets write a file per input.
    const QString base = QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath();
    folders = std::make_unique<QTemporaryDir>(base + u"/ovalith-fuzz-XXXXXX"_s);
    if (!folders->isValid()) {
        std::fprintf(stderr, "fuzz: cannot make a private folder in %s\n", qPrintable(base));
        std::abort();
    }
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "tmp", "scratch"})
        QDir().mkpath(below(sub));
    // The XDG runtime folder must be accessible to its owner alone, and Qt warns about other
    // permissions.
    QFile::setPermissions(below("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("HOME", QFile::encodeName(below("home")).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(below("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(below("data")).constData(), 1);
    setenv("XDG_CACHE_HOME", QFile::encodeName(below("cache")).constData(), 1);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(below("runtime")).constData(), 1);
    setenv("TMPDIR", QFile::encodeName(below("tmp")).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietMessages);
    // Built after the environment and the message handler are set, so its start-up already sees
    // both. QCoreApplication keeps a reference to argc, so the caller's variable must outlive it.
    application = std::make_unique<QCoreApplication>(*argc, *argv);
    std::atexit(removeFolders);
}

QString home() {
    return below("home");
}

QString configFolder() {
    return below("config");
}

QString scratch() {
    return below("scratch");
}

void resetStore() {
    PreferenceStore::clearOverrides();
    QDir config(configFolder());
    config.removeRecursively();
    QDir().mkpath(configFolder());
}

void fail(const char* what, const char* file, int line, const QString& detail) {
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n", file, line, what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QByteArray treeListing(const QString& root) {
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // One line per entry, whatever the name holds.
        QString line = info.filePath().replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s);
        // Tested before isDir(), which follows links and would list a link to a folder as a
        // folder.
        if (info.isSymLink()) {
            line += u" -> "_s + info.symLinkTarget();
        } else if (info.isDir()) {
            line += u"/"_s;
        } else {
            QFile file(info.filePath());
            QByteArray sum = "unreadable";
            // The beginning is enough to tell a change: an archive can unpack a sparse file of
            // gigabytes.
            if (file.open(QIODevice::ReadOnly))
                sum = QCryptographicHash::hash(file.read(1 << 16), QCryptographicHash::Sha256)
                          .toHex();
            line += u" %1 %2"_s.arg(info.size()).arg(QString::fromLatin1(sum));
        }
        lines.append(line);
    }
    // Directory iteration has no fixed order, so without sorting two listings of an unchanged tree
    // could differ.
    lines.sort();
    return lines.join(u'\n').toUtf8();
}

// Lines are matched by presence, not position. A file that grew from 5 to 6 bytes appears twice,
// its old line under "-" and its new one under "+"; equal listings give an empty text.
QString listingDifference(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> old = before.split('\n');
    const QList<QByteArray> now = after.split('\n');
    QString text;
    for (const QByteArray& line : old)
        if (!now.contains(line))
            text += u"\n  - "_s + QString::fromUtf8(line);
    for (const QByteArray& line : now)
        if (!old.contains(line))
            text += u"\n  + "_s + QString::fromUtf8(line);
    return text;
}

} // namespace FuzzSupport
