#include "engine/AfterJobSteps.h"

#include "codecs/ImageMetadata.h"
#include "engine/StandInLease.h"
#include "model/PathNames.h"
#include "platform/DesktopServices.h"
#include "platform/FileAttributes.h"
#include "platform/FileMoves.h"
#include "storage/FileStamp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace AfterJobSteps {

std::optional<QString> retainMetadata(const Job& job) {
    if (job.kind() != OutputKind::image)
        return std::nullopt;
    const QString output = job.outputFileURL().toLocalFile();
    if (!QFileInfo(output).isFile())
        return std::nullopt;
    return ImageMetadata::carry(job.userInputURL().toLocalFile(), output);
}

void copyTags(const Job& job) {
    FileAttributes::copyTags(job.inputFileURL().toLocalFile(), job.outputFileURL().toLocalFile());
}

namespace {

// Extensions that name one format.
QString formatOf(const QString& path) {
    const QString ext = PathNames::extension(path).toLower();
    if (ext == u"jpeg" || ext == u"jpe" || ext == u"jfif")
        return u"jpg"_s;
    if (ext == u"tiff")
        return u"tif"_s;
    return ext;
}

// Whether another program has the file open for writing (a download that goes on, a recorder
// that appends): the kernel grants a read lease only on a file nobody writes. Nothing is known
// where leases are refused for other reasons (another owner, a file system without them).
bool isOpenForWriting(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool leased = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    const bool written = !leased && errno == EAGAIN;
    if (leased)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return written;
}

bool isWriteProtected(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 0222) == 0;
}

// What a picture's pixels hold, read from its header: transparency, and more than 8 bits a
// channel.
struct PixelTraits {
    bool alpha = false;
    bool deep = false;
};
PixelTraits traitsOf(const QString& path) {
    const QImage::Format format = QImageReader(path).imageFormat();
    // Qt's JPEG reader answers a header it cannot read with an uninitialised format.
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return {};
    const QPixelFormat pixels = QImage::toPixelFormat(format);
    return {pixels.alphaUsage() == QPixelFormat::UsesAlpha,
            pixels.bitsPerPixel() > 32 || format == QImage::Format_Grayscale16};
}

// Whether the user chose the result's format; "same" may still change it (a BMP or a
// four-letter TIFF becomes a JPEG), which is a conversion nobody asked for.
bool formatWasChosen(const OutputType& type) {
    if (const auto* image = std::get_if<ImageOutput>(&type))
        return image->imageFormat != ImageFormat::same;
    if (const auto* video = std::get_if<VideoOutput>(&type))
        return video->videoFormat != VideoFormat::same;
    return std::holds_alternative<GifOutput>(type); // a video made into a GIF
}

// Why the input must stay although the user asked to remove it; nothing when it may go.
std::optional<QString> reasonToKeep(const Job& job, const QFileInfo& output) {
    const QString input = job.inputFileURL().toLocalFile();
    const std::optional<FileStamp> before = job.inputIdentity();
    // A result that is not smaller is no replacement for the original, unless it is a
    // conversion to the format the user chose, whatever its size.
    const qint64 inputSize = before ? before->size : job.inputFileSize().value_or(0);
    const bool converted = formatOf(input) != formatOf(output.filePath());
    const bool chosen = converted && formatWasChosen(job.jobSpec().outputType);
    if (!chosen && output.size() >= inputSize)
        return QCoreApplication::translate(
            "AfterJobSteps",
            "the result is not smaller than the input, so the input was kept and the "
            "result is beside it");
    // Nor is one that lost what the input's pixels held, in a format the user did not choose.
    if (converted && !chosen && job.kind() == OutputKind::image) {
        const PixelTraits from = traitsOf(input);
        const PixelTraits to = traitsOf(output.filePath());
        if (from.alpha && !to.alpha)
            return QCoreApplication::translate(
                "AfterJobSteps", "the input was kept because the result lost its transparency");
        if (from.deep && !to.deep)
            return QCoreApplication::translate(
                "AfterJobSteps", "the input was kept because the result lost its colour depth");
    }
    const std::optional<FileStamp> now = FileStamp::of(input);
    if (!now)
        return QCoreApplication::translate("AfterJobSteps", "the input is no longer where it was");
    if (before && !(*now == *before))
        return QCoreApplication::translate(
                   "AfterJobSteps", "the input was kept because %1 while it was being compressed")
            .arg(FileStamp::difference(*before, *now));
    if (isWriteProtected(input))
        return QCoreApplication::translate("AfterJobSteps",
                                           "the input was kept because it is read-only");
    if (isOpenForWriting(input))
        return QCoreApplication::translate(
            "AfterJobSteps", "the input was kept because another program is still writing it");
    return std::nullopt;
}

} // namespace

void cleanUpInput(Job& job) {
    // The stand-in is Ovalith's own temporary file: it is deleted, never put in the Trash.
    StandInLease::release(job);

    if (!job.removeInputFile() || job.error())
        return;
    const QFileInfo output(job.outputFileURL().toLocalFile());
    if (!output.isFile() || output.size() <= 0)
        return;
    const QString input = job.inputFileURL().toLocalFile();
    if (const auto reason = reasonToKeep(job, output)) {
        job.addNote(QCoreApplication::translate("AfterJobSteps", "Not removed: ") + *reason);
        return;
    }
    if (const auto why = DesktopServices::workspace().trash(input, job.inputIdentity())) {
        job.addNote(
            QCoreApplication::translate(
                "AfterJobSteps", "Not removed: the input could not be moved to the Trash: ") +
            *why);
        return;
    }
    const QUrl target = job.targetOutputURL();
    if (target.toString(QUrl::FullyEncoded) == job.outputFileURL().toString(QUrl::FullyEncoded))
        return;
    // The result takes the input's name only if nobody has taken it meanwhile.
    if (FileMoves::renameNoReplace(output.filePath(), target.toLocalFile()).result ==
        FileMoves::Result::moved)
        job.setOutputFileURL(target);
}

void retainCreationDate(const Job& job) {
    // A file manager shows the modification time as a file's date, and Linux cannot set a birth
    // time: the input's own times, as they were before the job read it, carry its date.
    if (const auto times = job.inputFileTimes())
        FileAttributes::setTimes(job.outputFileURL().toLocalFile(), *times);
    else if (const auto date = job.inputFileCreationDate())
        FileAttributes::setCreationDate(job.outputFileURL().toLocalFile(), *date);
}

void wrapUpRun(const QList<JobPtr>& jobs, const RunSettings& settings) {
    if (settings.copyOutputFilesToClipboard && !jobs.isEmpty()) {
        // The results, as the setting says: the inputs may be in the Trash by now.
        QList<QUrl> urls;
        for (const JobPtr& job : jobs)
            if (!job->error() && QFileInfo(job->outputFileURL().toLocalFile()).isFile())
                urls.append(job->outputFileURL());
        DesktopServices::clipboard().writeFileURLs(urls);
    }
    if (settings.confettiEnabled) {
        const bool anyResult = std::any_of(jobs.cbegin(), jobs.cend(), [](const JobPtr& job) {
            return QFileInfo::exists(job->outputFileURL().toLocalFile());
        });
        if (anyResult)
            DesktopServices::workspace().openUrl(QUrl(QStringLiteral("raycast://confetti")));
    }
}

} // namespace AfterJobSteps
