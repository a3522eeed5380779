#include "engine/OutputGuard.h"

#include "engine/StagingFolders.h"
#include "engine/StagingMarker.h"
#include "model/ContentKind.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "platform/FileAttributes.h"
#include "platform/FileMoves.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

#include <dirent.h>

using namespace Qt::Literals::StringLiterals;

namespace OutputGuard {

namespace {
// exists() follows links and is false for a link whose target is gone; isSymLink() makes such a
// name count as taken too.
bool occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Compares the files behind the links, not the spelling of the paths. canonicalFilePath() is empty
// for a missing file, so without the empty check two missing files would count as the same one.
bool samePath(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Whether a staging folder holds nothing but its owner's marker, hidden entries included. It
// runs after every job, so a few readdir calls instead of Qt's directory iterator. A folder
// that cannot be read holds something as far as the caller is concerned.
bool holdsNothing(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    static const QByteArray marker = QFile::encodeName(StagingMarker::fileName());
    bool empty = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            marker != entry->d_name) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}
} // namespace

namespace {

// A file whose content is another kind than its name says. The route its name picks would make
// a one-frame video of a picture, a one-frame image of an animation or a GIF of nothing, and
// with removal on the original would go to the Trash; so the job says what the file holds.
std::optional<QString> contentProblem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const ContentKind content = ContentKind::of(file.read(32));
    file.close();
    using C = ContentKind::Kind;
    if (content.kind == C::unknown)
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    // One call to arg(): a name holding "%1" must stay as it is.
    const auto holds = [&](const QString& namedAs, const QString& holding) {
        return QCoreApplication::translate(
                   "OutputGuard",
                   "%1 is named as %2 but holds %3; give it the extension of what it holds to "
                   "compress it")
            .arg(name, namedAs, holding);
    };
    const QString what =
        content.kind == C::video
            ? QCoreApplication::translate("OutputGuard", "a video (%1)").arg(content.format)
        : content.kind == C::gif
            ? QCoreApplication::translate("OutputGuard", "a GIF")
            : QCoreApplication::translate("OutputGuard", "a %1 image").arg(content.format);
    switch (FileType::classify(path).kind()) {
    case FileType::Kind::image:
        if (content.kind == C::video)
            return holds(QCoreApplication::translate("OutputGuard", "an image"), what);
        if (content.kind == C::gif && QImageReader(path, "gif").imageCount() > 1)
            return holds(QCoreApplication::translate("OutputGuard", "a still image"),
                         QCoreApplication::translate("OutputGuard", "an animated GIF"));
        break;
    case FileType::Kind::gif:
        if (content.kind != C::gif)
            return holds(QCoreApplication::translate("OutputGuard", "a GIF"), what);
        break;
    case FileType::Kind::video:
        if (content.kind == C::stillImage)
            return holds(QCoreApplication::translate("OutputGuard", "a video"), what);
        break;
    case FileType::Kind::notSupported:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> inputProblem(const Job& job) {
    const QFileInfo input(job.inputFileURL().toLocalFile());
    if (!input.exists())
        return QCoreApplication::translate("OutputGuard", "Input file does not exist");
    if (input.isDir())
        return QCoreApplication::translate("OutputGuard", "Input is a folder, not a file");
    // A pipe, device or socket would keep a tool (or the probe) waiting forever.
    if (!FileAttributes::isRegularFile(input.filePath()))
        return QCoreApplication::translate(
            "OutputGuard",
            "Input is not a regular file (a pipe, device or socket) and cannot be compressed");
    if (!input.isReadable())
        return QCoreApplication::translate("OutputGuard",
                                           "Input file cannot be read (permission denied)");
    if (input.size() == 0)
        return QCoreApplication::translate("OutputGuard", "Input file is empty");
    return contentProblem(input.filePath());
}

void claimFreshOutput(Job& job, const std::function<bool(const QString&)>& isClaimed) {
    const auto taken = [&](const QString& path) {
        return occupied(path) || (isClaimed && isClaimed(path));
    };
    const QString path = job.outputFileURL().toLocalFile();
    if (!taken(path))
        return;
    const QFileInfo output(path);
    const QString base = PathNames::baseName(job.userInputURL().toLocalFile());
    const QString ext = PathNames::extension(path);
    const QDir folder = output.dir();
    for (int n = 1;; ++n) {
        const QString candidate = folder.filePath(PathNames::numberedName(base, n, ext));
        if (!taken(candidate)) {
            job.setOutputFileURL(QUrl::fromLocalFile(candidate));
            return;
        }
    }
}

std::variant<Staging, QString> stage(Job& job, StagingFolders& folders, int slot) {
    const QUrl finalURL = job.outputFileURL();
    const QFileInfo finalInfo(finalURL.toLocalFile());
    const StagingFolders::Folder folder = folders.folderFor(finalInfo.absolutePath(), slot);
    if (folder.path.isEmpty())
        return QCoreApplication::translate("OutputGuard",
                                           "Cannot write into the output folder %1: %2")
            .arg(finalInfo.absolutePath(), folder.error);
    job.setOutputFileURL(QUrl::fromLocalFile(folder.path + u'/' + finalInfo.fileName()));
    return Staging{folder.path, finalURL};
}

std::optional<QString> publish(Job& job, const Staging& staging, StagingFolders& folders) {
    const QString result = job.outputFileURL().toLocalFile();
    const QString wanted = staging.finalURL.toLocalFile();
    const QDir folder = QFileInfo(wanted).dir();
    const QString base = PathNames::baseName(job.userInputURL().toLocalFile());
    const QString ext = PathNames::extension(wanted);
    // Still in the private folder: the result is never seen with wider access than the input.
    FileAttributes::giveAccessOf(job.userInputURL().toLocalFile(), result);
    // Ovalith's own result, for any watched folder it lands in (another process may watch it).
    FileAttributes::markAsResult(result);
    std::optional<QString> error;
    QString target = wanted;
    for (int n = 1;; ++n) {
        const FileMoves::Outcome moved = FileMoves::renameNoReplace(result, target);
        if (moved.result == FileMoves::Result::moved) {
            job.setOutputFileURL(QUrl::fromLocalFile(target));
            if (target != wanted)
                job.addNote(
                    QCoreApplication::translate(
                        "OutputGuard", "%1 appeared while the job ran, so the result is named %2")
                        .arg(QFileInfo(wanted).fileName(), QFileInfo(target).fileName()));
            break;
        }
        if (moved.result == FileMoves::Result::failed) {
            error = QCoreApplication::translate("OutputGuard",
                                                "The result could not be moved to %1: %2")
                        .arg(target, moved.error);
            job.setOutputFileURL(staging.finalURL);
            break;
        }
        target = folder.filePath(PathNames::numberedName(base, n, ext));
    }
    // The next job starts from an empty folder: nothing it writes can meet this job's leftovers.
    if (error || !holdsNothing(staging.folder))
        folders.drop(staging.folder);
    return error;
}

void discard(Job& job, const Staging& staging, StagingFolders& folders) {
    folders.drop(staging.folder);
    job.setOutputFileURL(staging.finalURL);
}

std::optional<QString> inputChange(const Job& job) {
    const std::optional<FileStamp> before = job.inputIdentity();
    if (!before)
        return std::nullopt;
    const std::optional<FileStamp> now = FileStamp::of(job.userInputURL().toLocalFile());
    if (!now)
        return std::nullopt; // gone: the clean-up keeps the result and says so
    if (*now == *before)
        return std::nullopt;
    // Another Ovalith run that took the input's name for its result replaced the input: what
    // this job read was whole, and its result stays beside the other.
    if (FileAttributes::isMarkedAsResult(job.userInputURL().toLocalFile()))
        return std::nullopt;
    return FileStamp::difference(*before, *now);
}

// Both inputs are compared through links, so an output that leads to the source is left alone. A
// missing output matches neither, and the remove then has no effect.
void removePartialResult(const Job& job) {
    const QString output = job.outputFileURL().toLocalFile();
    const QString input = job.inputFileURL().toLocalFile();
    const QString userInput = job.userInputURL().toLocalFile();
    if (samePath(output, input) || samePath(output, userInput))
        return;
    QFile::remove(output);
}

// Only the quality changes in the copy; trim times and other settings carry over. Nothing comes
// back for other output types or when no lower quality is left, which ends a series of retries.
std::optional<OutputType> loweredOutputType(const OutputType& type) {
    if (const auto* video = std::get_if<VideoOutput>(&type)) {
        if (auto lowered = video->videoQuality.loweredQuality()) {
            VideoOutput next = *video;
            next.videoQuality = *lowered;
            return next;
        }
    } else if (const auto* gif = std::get_if<GifCompressOutput>(&type)) {
        if (auto lowered = gif->gifQuality.loweredQuality()) {
            GifCompressOutput next = *gif;
            next.gifQuality = *lowered;
            return next;
        }
    }
    return std::nullopt;
}

} // namespace OutputGuard
