#include "engine/JobSpec.h"

#include "model/OutputSettings.h"
#include "model/PathNames.h"
#include "platform/FileAttributes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

JobSpec JobSpec::make(const QUrl& inputFileURL, const OutputType& outputType,
                      OutputFolder outputFolder, const QString& customOutputFolder,
                      const QString& outputFileNameFormat, bool removeInputFile,
                      const QDateTime& now) {
    JobSpec made;
    made.id = QUuid::createUuid();
    made.input = inputFileURL;
    made.outputType = outputType;
    made.removeInput = removeInputFile;
    const QString inputPath = inputFileURL.toLocalFile();
    const QFileInfo info(inputPath);
    if (info.isFile())
        made.inputSize = info.size();
    made.inputCreationDate = FileAttributes::creationDate(inputPath);
    made.inputTimes = FileAttributes::timesOf(inputPath);

    const bool customFolder = outputFolder == OutputFolder::custom && !customOutputFolder.isEmpty();
    if (customFolder)
        made.outputProblem = OutputSettings::folderProblem(customOutputFolder);
    if (!made.outputProblem)
        made.outputProblem = OutputSettings::nameFormatProblem(outputFileNameFormat);
    // Settings that cannot be used name no place at all: the result is described next to the
    // input, but nothing is created or written anywhere.
    const QString folder =
        customFolder && !made.outputProblem ? customOutputFolder : info.absolutePath();
    const QString baseName = PathNames::baseName(inputPath);
    const QString suffix = made.outputProblem ? QString() : outputSuffix(outputFileNameFormat, now);

    if (std::holds_alternative<ImageOutput>(outputType) && !made.outputProblem &&
        FileAttributes::isRegularFile(inputPath)) {
        const QString ext = PathNames::extension(inputPath).toLower();
        made.readsThroughStandIn = ext == u"dng" || ext == u"heic";
    }
    const QString extension = outputExtension(outputType, inputFileURL);

    // A name too long for the file system gets a shorter base name rather than failing later.
    const QString tail = suffix + u'.' + extension;
    const QString fittedBase = PathNames::fitBaseName(baseName, tail);
    if (fittedBase != baseName) {
        made.notes.append(QCoreApplication::translate(
                              "JobSpec",
                              "The result's name was shortened to fit the file system's limit of "
                              "%1 bytes")
                              .arg(PathNames::maxNameBytes));
        if (fittedBase.isEmpty())
            made.outputProblem = QCoreApplication::translate(
                "JobSpec", "The output file name format is too long for a file name");
    }
    const QString firstPath = joinPath(folder, fittedBase + tail);
    made.targetOutput = QUrl::fromLocalFile(firstPath);
    QString outputPath = firstPath;
    for (int n = 1; QFileInfo::exists(outputPath) || QFileInfo(outputPath).isSymLink(); ++n)
        outputPath = joinPath(folder, PathNames::numberedName(baseName, n, extension));
    made.firstFreeOutput = QUrl::fromLocalFile(outputPath);
    return made;
}

QString JobSpec::outputSuffix(const QString& format, const QDateTime& now) {
    if (format.isEmpty())
        return {};
    // A file name, the same in every language: digits and separators of the C locale.
    const QLocale locale = QLocale::c();
    QString suffix = format;
    suffix.replace(u"{timestamp}"_s, QString::number(now.toSecsSinceEpoch()));
    suffix.replace(u"{datetime}"_s, locale.toString(now, u"yyyy-MM-dd'T'HHmmss"_s));
    suffix.replace(u"{date}"_s, locale.toString(now, u"yyyy-MM-dd"_s));
    suffix.replace(u"{time}"_s, locale.toString(now, u"HHmmss"_s));
    return suffix;
}

QString JobSpec::outputExtension(const OutputType& type, const QUrl& input) {
    switch (kindOf(type)) {
    case OutputKind::gif:
    case OutputKind::gifCompress:
        return u"gif"_s;
    case OutputKind::video:
        switch (std::get<VideoOutput>(type).videoFormat) {
        case VideoFormat::mp4:
            return u"mp4"_s;
        case VideoFormat::webm:
            return u"webm"_s;
        case VideoFormat::gif:
            return u"gif"_s;
        case VideoFormat::same:
            return PathNames::extension(input.toLocalFile());
        }
        break;
    case OutputKind::image: {
        switch (std::get<ImageOutput>(type).imageFormat) {
        case ImageFormat::jpg:
            return u"jpg"_s;
        case ImageFormat::png:
            return u"png"_s;
        case ImageFormat::webp:
            return u"webp"_s;
        case ImageFormat::same:
            break;
        }
        // A WebP input kept as it is is re-encoded as WebP, so it keeps its extension.
        const QString ext = PathNames::extension(input.toLocalFile()).toLower();
        if (ext == u"png" || ext == u"svg" || ext == u"tif" || ext == u"webp")
            return ext;
        // Any other format becomes a JPEG, unless its pixels are transparent: a JPEG would
        // paint them black, so they become a PNG.
        // Qt's JPEG reader answers a header it cannot read with an uninitialised format, so
        // only a format that exists is looked up.
        const QImage::Format pixels = QImageReader(input.toLocalFile()).imageFormat();
        if (pixels > QImage::Format_Invalid && pixels < QImage::NImageFormats &&
            QImage::toPixelFormat(pixels).alphaUsage() == QPixelFormat::UsesAlpha)
            return u"png"_s;
        return u"jpg"_s;
    }
    }
    return {};
}
