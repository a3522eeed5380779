#include "engine/OutputGuard.h"

#include "model/PathNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace OutputGuard {

namespace {
bool occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool samePath(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}
} // namespace

std::optional<QString> inputProblem(const Job& job) {
    const QFileInfo input(job.inputFileURL().toLocalFile());
    if (!input.exists())
        return u"Input file does not exist"_s;
    if (input.isDir())
        return u"Input is a folder, not a file"_s;
    if (!input.isReadable())
        return u"Input file cannot be read (permission denied)"_s;
    if (input.size() == 0)
        return u"Input file is empty"_s;
    return std::nullopt;
}

void claimFreshOutput(Job& job) {
    const QString path = job.outputFileURL().toLocalFile();
    if (!occupied(path))
        return;
    const QFileInfo output(path);
    const QUrl userInput = job.tmpInputFileURL().value_or(job.inputFileURL());
    const QString base = PathNames::baseName(userInput.toLocalFile());
    const QString ext = PathNames::extension(path);
    const QDir folder = output.dir();
    for (int n = 1;; ++n) {
        const QString candidate = folder.filePath(base + u' ' + QString::number(n) + u'.' + ext);
        if (!occupied(candidate)) {
            job.setOutputFileURL(QUrl::fromLocalFile(candidate));
            return;
        }
    }
}

void removePartialResult(const Job& job) {
    const QString output = job.outputFileURL().toLocalFile();
    const QString input = job.inputFileURL().toLocalFile();
    const QString userInput = job.tmpInputFileURL().value_or(job.inputFileURL()).toLocalFile();
    if (samePath(output, input) || samePath(output, userInput))
        return;
    QFile::remove(output);
}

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
