#include "engine/Job.h"

#include "model/OutputSettings.h"
#include "model/PathNames.h"
#include "platform/FileAttributes.h"
#include "platform/StandInJpeg.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

Job::Job(const QUrl& inputFileURL, const OutputType& outputType, OutputFolder outputFolder,
         const QString& customOutputFolder, const QString& outputFileNameFormat,
         bool removeInputFile, JobSetUp setUp)
    : m_outputType(outputType), m_inputFileURL(inputFileURL), m_removeInputFile(removeInputFile) {
    const QString inputPath = inputFileURL.toLocalFile();
    const QFileInfo info(inputPath);
    if (info.isFile())
        m_inputFileSize = info.size();
    m_inputFileCreationDate = FileAttributes::creationDate(inputPath);
    m_inputFileTimes = FileAttributes::timesOf(inputPath);

    const bool customFolder = outputFolder == OutputFolder::custom && !customOutputFolder.isEmpty();
    if (customFolder)
        m_outputProblem = OutputSettings::folderProblem(customOutputFolder);
    if (!m_outputProblem)
        m_outputProblem = OutputSettings::nameFormatProblem(outputFileNameFormat);
    // Settings that cannot be used name no place at all: the result is described next to the
    // input, but nothing is created or written anywhere.
    const QString folder =
        customFolder && !m_outputProblem ? customOutputFolder : info.absolutePath();
    const QString baseName = PathNames::baseName(inputPath);
    const QString suffix = m_outputProblem
                               ? QString()
                               : outputSuffix(outputFileNameFormat, QDateTime::currentDateTime());

    if (std::holds_alternative<ImageOutput>(m_outputType) && !m_outputProblem &&
        FileAttributes::isRegularFile(inputPath)) {
        const QString ext = PathNames::extension(inputPath).toLower();
        if ((ext == u"dng" || ext == u"heic") && setUp == JobSetUp::full) {
            // What the stand-in is made from, so a later change of the user's file is noticed.
            const auto identity = FileStamp::of(inputPath);
            if (auto standIn = StandInJpeg::create(inputPath)) {
                m_tmpInputFileURL = inputFileURL;
                m_inputFileURL = QUrl::fromLocalFile(*standIn);
                m_inputIdentity = identity;
            }
        }
    }
    const QString extension = outputExtension(m_outputType, m_inputFileURL);

    // A name too long for the file system gets a shorter base name rather than failing later.
    const QString tail = suffix + u'.' + extension;
    const QString fittedBase = PathNames::fitBaseName(baseName, tail);
    if (fittedBase != baseName) {
        m_notes.append(u"The result's name was shortened to fit the file system's limit of "
                       "%1 bytes"_s.arg(PathNames::maxNameBytes));
        if (fittedBase.isEmpty())
            m_outputProblem = u"The output file name format is too long for a file name"_s;
    }
    const QString firstPath = joinPath(folder, fittedBase + tail);
    m_targetOutputURL = QUrl::fromLocalFile(firstPath);
    QString outputPath = firstPath;
    for (int n = 1; QFileInfo::exists(outputPath) || QFileInfo(outputPath).isSymLink(); ++n)
        outputPath = joinPath(folder, PathNames::numberedName(baseName, n, extension));
    m_outputFileURL = QUrl::fromLocalFile(outputPath);
    m_originalOutputURL = m_outputFileURL;

    if (setUp == JobSetUp::full && !m_outputProblem && !QFileInfo::exists(folder))
        QDir().mkpath(folder); // a failure shows when the route cannot write its result
}

QString Job::outputSuffix(const QString& format, const QDateTime& now) {
    if (format.isEmpty())
        return {};
    const QLocale locale;
    QString suffix = format;
    suffix.replace(u"{timestamp}"_s, QString::number(now.toSecsSinceEpoch()));
    suffix.replace(u"{datetime}"_s, locale.toString(now, u"yyyy-MM-dd'T'HHmmss"_s));
    suffix.replace(u"{date}"_s, locale.toString(now, u"yyyy-MM-dd"_s));
    suffix.replace(u"{time}"_s, locale.toString(now, u"HHmmss"_s));
    return suffix;
}

QString Job::outputExtension(const OutputType& type, const QUrl& input) {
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
        return u"jpg"_s;
    }
    }
    return {};
}

OutputType Job::outputType() const {
    QMutexLocker lock(&m_mutex);
    return m_outputType;
}
void Job::setOutputType(const OutputType& type) {
    QMutexLocker lock(&m_mutex);
    m_outputType = type;
}
QUrl Job::inputFileURL() const {
    QMutexLocker lock(&m_mutex);
    return m_inputFileURL;
}
void Job::setInputFileURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_inputFileURL = url;
}
QUrl Job::outputFileURL() const {
    QMutexLocker lock(&m_mutex);
    return m_outputFileURL;
}
void Job::setOutputFileURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_outputFileURL = url;
}
std::optional<QString> Job::error() const {
    QMutexLocker lock(&m_mutex);
    return m_error;
}
void Job::setError(const std::optional<QString>& error) {
    QMutexLocker lock(&m_mutex);
    m_error = error;
}
double Job::totalTime() const {
    QMutexLocker lock(&m_mutex);
    return m_totalTime;
}
void Job::setTotalTime(double seconds) {
    QMutexLocker lock(&m_mutex);
    m_totalTime = seconds;
}
QString Job::status() const {
    QMutexLocker lock(&m_mutex);
    return m_status;
}
void Job::setStatus(const QString& status) {
    QMutexLocker lock(&m_mutex);
    m_status = status;
}
QUrl Job::userInputURL() const {
    QMutexLocker lock(&m_mutex);
    return m_tmpInputFileURL.value_or(m_inputFileURL);
}
std::optional<QString> Job::takeStandIn() {
    QMutexLocker lock(&m_mutex);
    if (!m_tmpInputFileURL || m_inputFileURL == *m_tmpInputFileURL)
        return std::nullopt;
    const QString standIn = m_inputFileURL.toLocalFile();
    m_inputFileURL = *m_tmpInputFileURL;
    return standIn;
}
std::optional<FileStamp> Job::inputIdentity() const {
    QMutexLocker lock(&m_mutex);
    return m_inputIdentity;
}
void Job::setInputIdentity(const std::optional<FileStamp>& identity) {
    QMutexLocker lock(&m_mutex);
    m_inputIdentity = identity;
}
QStringList Job::notes() const {
    QMutexLocker lock(&m_mutex);
    return m_notes;
}
void Job::addNote(const QString& note) {
    QMutexLocker lock(&m_mutex);
    if (!m_notes.contains(note))
        m_notes.append(note);
}
