// Downloaded tool archives (7z, tar in any compression, zip), unpacked into the tools folder.
#include "automation/RealPath.h"
#include "support/FuzzSupport.h"
#include "tools/ArchiveExtractor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString place() {
    return FuzzSupport::scratch() + u"/place"_s;
}
QString tools() {
    return place() + u"/tools"_s;
}
QString archivePath() {
    return place() + u"/download"_s;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size());
}

// The tools folder as an earlier install left it, with a file beside it that nothing may reach.
void makePlace() {
    QDir(place()).removeRecursively();
    writeFile(tools() + u"/pngquant/pngquant"_s, "mine");
    QDir().mkpath(tools() + u"/ffmpeg"_s);
    writeFile(place() + u"/beside"_s, "not yours");
}

QByteArray outsideListing() {
    QByteArray listing = FuzzSupport::treeListing(place());
    // Only what lies outside the tools folder.
    QList<QByteArray> kept;
    for (const QByteArray& line : listing.split('\n'))
        if (!line.startsWith(QFile::encodeName(tools())))
            kept.append(line);
    return kept.join('\n');
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    makePlace();
    writeFile(archivePath(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray outsideBefore = outsideListing();
    const QByteArray toolsBefore = FuzzSupport::treeListing(tools());
    const QStringList known = QString::fromUtf8(toolsBefore).split(u'\n');
    const ino_t besideInode = inodeOf(place() + u"/beside"_s);
    const QString tmp = QString::fromLocal8Bit(qgetenv("TMPDIR"));
    const QByteArray tmpBefore = FuzzSupport::treeListing(tmp);

    const auto problem = ArchiveExtractor::extract(archivePath(), tools());

    // Nothing outside the tools folder changes, whatever the archive holds.
    const QByteArray outsideAfter = outsideListing();
    FUZZ_CHECK(outsideAfter == outsideBefore,
               FuzzSupport::listingDifference(outsideBefore, outsideAfter));
    FUZZ_CHECK(FuzzSupport::treeListing(tmp) == tmpBefore);
    const QByteArray toolsAfter = FuzzSupport::treeListing(tools());
    if (problem) {
        // A refused or broken archive leaves the folder as it was.
        FUZZ_CHECK(problem->startsWith(u"Could not unpack download: "_s), *problem);
        FUZZ_CHECK(toolsAfter == toolsBefore, *problem + u"\nbefore:\n"_s +
                                                  QString::fromUtf8(toolsBefore) + u"\nafter:\n"_s +
                                                  QString::fromUtf8(toolsAfter));
        return 0;
    }

    // What was there is still there, as it was; what is new is a file, a folder or a link that
    // leads to somewhere inside the folder, and nothing of the unpacking is left behind.
    const QStringList now = QString::fromUtf8(toolsAfter).split(u'\n');
    for (const QString& line : known)
        FUZZ_CHECK(now.contains(line), line);
    const QString realTools = RealPath::resolved(tools());
    QDirIterator it(tools(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString path = entry.filePath();
        FUZZ_CHECK(entry.absolutePath() != tools() ||
                       !entry.fileName().startsWith(u".unpacking-"_s),
                   path);
        FUZZ_CHECK(inodeOf(path) != besideInode, path);
        if (entry.isSymLink()) {
            FUZZ_CHECK(RealPath::isInside(RealPath::resolved(path), realTools),
                       path + u" -> "_s + entry.symLinkTarget());
            continue;
        }
        FUZZ_CHECK(entry.isFile() || entry.isDir(), path);
    }
    return 0;
}
