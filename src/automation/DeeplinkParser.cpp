#include "automation/DeeplinkParser.h"

#include "automation/FolderListing.h"
#include "automation/OpenWithHandler.h"
#include "automation/RealPath.h"
#include "engine/JobFactory.h"
#include "model/ControlCharacters.h"
#include "model/FileType.h"
#include "model/OutputSettings.h"
#include "settings/OptionSources.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pieces of a "path" value: split at "|", empty pieces dropped, order kept.
QStringList pathPieces(const QString& value) {
    return value.split(u'|', Qt::SkipEmptyParts);
}

// The path with each run of "/" made one, as the kernel reads it. A path that begins with "//"
// would otherwise become a file URL with a host (or, with more, no URL at all).
QString withSingleSlashes(QString path) {
    qsizetype kept = 0;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path.at(i) != u'/' || kept == 0 || path.at(kept - 1) != u'/')
            path[kept++] = path.at(i);
    path.truncate(kept);
    return path;
}

// The local path a "path" piece names: an absolute path as written, or a file URL of this
// machine ("file:///...", "file://localhost/..."). Anything else names no local file: a relative
// path with "file://" put before it would make its first component a host name.
std::optional<QString> pathOfPiece(const QString& piece) {
    QString path = piece;
    if (piece.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        const auto local = DeeplinkParser::localPath(QUrl(piece, QUrl::TolerantMode));
        if (!local)
            return std::nullopt;
        path = *local;
    }
    if (!path.startsWith(u'/') || path.contains(QChar(u'\0')))
        return std::nullopt;
    return withSingleSlashes(path);
}

QUrl folderURL(const QString& piece) {
    return QUrl::fromLocalFile(piece.endsWith(u'/') ? piece : piece + u'/');
}

// The text between "://" and the path, query or fragment, as written.
std::optional<QString> rawHost(const QString& text) {
    const qsizetype start = text.indexOf(u"://"_s);
    if (start < 0)
        return std::nullopt;
    qsizetype end = start + 3;
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' &&
           text.at(end) != u'#')
        ++end;
    return text.mid(start + 3, end - start - 3);
}

template <typename E> E parsedLower(const std::optional<QString>& value, E fallback) {
    if (!value)
        return fallback;
    return parseRaw<E>(value->toLower()).value_or(fallback);
}

VideoQuality parsedQuality(const std::optional<QString>& value) {
    if (!value)
        return VideoQuality::Kind::high;
    return VideoQuality::parse(*value).value_or(VideoQuality::Kind::high);
}

// The first of the names that is present with a value (an empty value counts and ends the
// search).
std::optional<QString> firstOf(const DeeplinkParser::QueryItems& items,
                               std::initializer_list<QString> names) {
    for (const QString& name : names)
        if (auto value = DeeplinkParser::value(items, name))
            return value;
    return std::nullopt;
}

} // namespace

DeeplinkParser::DeeplinkParser(OpenWithHandler& openWithHandler)
    : m_openWithHandler(openWithHandler) {}

void DeeplinkParser::note(const QString& line) const {
    if (m_noteHandler)
        m_noteHandler(line);
}

DeeplinkParser& DeeplinkParser::shared() {
    static DeeplinkParser instance(OpenWithHandler::shared());
    return instance;
}

DeeplinkParser::QueryItems DeeplinkParser::queryItems(const QUrl& url) {
    QueryItems items;
    if (!url.hasQuery())
        return items;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QStringView item : QStringView(query).split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const auto decode = [](QStringView text) {
            return QUrl::fromPercentEncoding(text.toLatin1());
        };
        if (equals < 0)
            items.append({decode(item), std::nullopt});
        else
            items.append({decode(item.left(equals)), decode(item.mid(equals + 1))});
    }
    return items;
}

std::optional<QString> DeeplinkParser::value(const QueryItems& items, const QString& name) {
    for (const QueryItem& item : items)
        if (item.name == name)
            return item.value; // only the first occurrence is read
    return std::nullopt;
}

std::optional<QString> DeeplinkParser::localPath(const QUrl& url) {
    if (!url.isValid() || url.scheme().compare(u"file"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // File managers write "file://localhost/..." for a file of this machine; any other host is
    // not this machine.
    if (!url.host().isEmpty() && url.host().compare(u"localhost"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/') || path.contains(QChar(u'\0')))
        return std::nullopt;
    return withSingleSlashes(path);
}

std::optional<QString> DeeplinkParser::outputFolderInHome(const QString& value) {
    const QString home = RealPath::lexical(QDir::homePath());
    // Taken as written first: a folder outside the home folder names the same folder inside it.
    // Compared by whole components: "/home/me2" is not in "/home/me".
    QString path = RealPath::lexical(value.startsWith(u'/') ? value : u'/' + value);
    if (!RealPath::isInside(path, home))
        path = RealPath::lexical(home + path);
    // Then where it really leads: a symbolic link inside the home folder may point out of it.
    const QString real = RealPath::resolved(path);
    if (!RealPath::isInside(real, RealPath::resolved(home)))
        return std::nullopt;
    return real;
}

QList<JobPtr> DeeplinkParser::jobsForURL(const QString& urlText) const {
    if (urlText.isEmpty())
        return {};
    const QUrl url(urlText, QUrl::TolerantMode);
    if (url.scheme().compare(u"ovalith"_s, Qt::CaseInsensitive) == 0) {
        // URL parsing folds the host's letter case; the command name is compared as written.
        const auto host = rawHost(urlText);
        if (!host || (*host != u"open" && *host != u"import"))
            return {};
    }
    return jobsForURL(url);
}

QList<JobPtr> DeeplinkParser::jobsForURL(const QUrl& url) const {
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file") {
        if (JobPtr job = jobForOpenedFile(url))
            return {job};
        return {};
    }
    if (scheme != u"ovalith")
        return {};
    const QString host = url.host(QUrl::FullyDecoded);
    if (host == u"open")
        return openCommand(queryItems(url));
    if (host == u"import")
        importCommand(queryItems(url));
    return {};
}

JobPtr DeeplinkParser::jobForOpenedFile(const QUrl& fileURL) const {
    const auto path = localPath(fileURL);
    if (!path || FolderListing::isSpecialFile(*path))
        return nullptr;
    const QUrl url = QUrl::fromLocalFile(*path); // the query plays no part
    // A file that is not there still becomes a job, which the runner fails with a clear
    // message; making it must not create the folder the file was said to be in.
    const JobSetUp setUp = QFileInfo::exists(*path) ? m_jobSetUp : JobSetUp::namesOnly;
    return JobFactory::make(url, OptionSources::openedFile(), setUp);
}

QList<JobPtr> DeeplinkParser::openCommand(const QueryItems& items) const {
    const auto paths = value(items, u"path"_s);
    if (!paths)
        return {};
    if (const auto format = value(items, u"fileNameFormat"_s))
        if (const auto problem = OutputSettings::nameFormatProblem(*format))
            note(QCoreApplication::translate("DeeplinkParser", "Ignored fileNameFormat: ") +
                 *problem);
    // A size the result must fit in is not guessed at: a malformed one gives no jobs.
    if (const auto size = value(items, u"targetSize"_s); size && !TargetSize::parse(*size)) {
        note(QCoreApplication::translate(
                 "DeeplinkParser",
                 "Skipped the command: targetSize \"%1\" is not a size (write it as 10MB, "
                 "10 MB or 1.5MiB)")
                 .arg(ControlCharacters::escaped(*size)));
        return {};
    }
    QList<JobPtr> jobs;
    for (const QString& piece : pathPieces(*paths)) {
        const auto path = pathOfPiece(piece);
        if (!path)
            continue;
        const QFileInfo info(*path);
        if (!info.exists() || FolderListing::isSpecialFile(*path))
            continue;
        if (!info.isDir()) {
            if (JobPtr job = jobForFile(QUrl::fromLocalFile(*path), items))
                jobs.append(job);
            continue;
        }
        const QString folder = folderURL(*path).toLocalFile();
        const auto names = FolderListing::names(QFile::encodeName(folder));
        if (!names)
            continue;
        // One level, nothing filtered out but things that are no files: a subfolder or an
        // unknown file becomes a job that the runner fails with a clear message.
        for (const QByteArray& name : *names) {
            // A name that is not valid text cannot be handed on as a path: it would name
            // another file, or none.
            if (!FolderListing::isUsableName(name)) {
                note(QCoreApplication::translate(
                         "DeeplinkParser",
                         "Skipped %1: the file name is not valid UTF-8 and cannot be processed.")
                         .arg(FolderListing::printable(QFile::encodeName(folder) + name)));
                continue;
            }
            const QString entry = folder + QFile::decodeName(name);
            if (FolderListing::isSpecialFile(entry))
                continue;
            if (JobPtr job = jobForFile(QUrl::fromLocalFile(entry), items))
                jobs.append(job);
        }
    }
    return jobs;
}

JobPtr DeeplinkParser::jobForFile(const QUrl& fileURL, const QueryItems& items) const {
    // One quality word serves every kind: read as an image quality for images, as a video
    // quality for videos and GIFs.
    const auto quality = value(items, u"quality"_s);
    OptionSet options = OptionSources::backgroundVideoDefaults();
    options.imageQuality = parsedLower(quality, ImageQuality::high);
    options.imageFormat =
        parsedLower(firstOf(items, {u"imageFormat"_s, u"format"_s}), ImageFormat::same);
    options.gifCompressionQuality = parsedQuality(quality);
    options.videoQuality = parsedQuality(quality);
    options.gifConversionQuality = options.videoQuality;
    options.videoFormat =
        parsedLower(firstOf(items, {u"videoFormat"_s, u"format"_s}), VideoFormat::same);
    const auto removeAudio = value(items, u"removeAudio"_s);
    options.removeAudio = removeAudio && removeAudio->toLower() == u"true";
    if (const auto size = value(items, u"targetSize"_s))
        options.targetSize = TargetSize::parse(*size).value_or(TargetSize());

    const auto folderValue =
        firstOf(items, {u"outputFolder"_s, u"outputPath"_s, u"outputDirectory"_s});
    if (folderValue && !folderValue->isEmpty()) {
        const auto inHome = outputFolderInHome(*folderValue);
        if (!inHome) {
            note(QCoreApplication::translate(
                     "DeeplinkParser",
                     "Skipped %1: the output folder %2 leads out of the home folder.")
                     .arg(fileURL.toLocalFile(), *folderValue));
            return nullptr;
        }
        options.outputFolder = OutputFolder::custom;
        options.customOutputFolder = *inHome;
    }

    // A format is a suffix of one file name: one holding "/" would name another folder, and
    // control characters would reach every terminal that shows the result's name. Such a
    // format is not used; the stored one is.
    auto nameFormat = value(items, u"fileNameFormat"_s);
    if (nameFormat && OutputSettings::nameFormatProblem(*nameFormat))
        nameFormat.reset(); // told once per command, by openCommand

    options.outputFileNameFormat = nameFormat ? *nameFormat : prefs::outputFileNameFormat.read();

    options.removeInputFile = prefs::removeFileAfterCompress.read();
    if (const auto remove = value(items, u"removeInputFile"_s)) {
        const QString lower = remove->toLower();
        if (lower == u"true")
            options.removeInputFile = true;
        else if (lower == u"false")
            options.removeInputFile = false;
    }

    return JobFactory::make(fileURL, options, m_jobSetUp);
}

void DeeplinkParser::importCommand(const QueryItems& items) const {
    const auto paths = value(items, u"path"_s);
    if (!paths)
        return;
    QList<QUrl> urls;
    for (const QString& piece : pathPieces(*paths)) {
        if (const auto path = pathOfPiece(piece))
            urls.append(QFileInfo(*path).isDir() ? folderURL(*path) : QUrl::fromLocalFile(*path));
    }
    m_openWithHandler.handOver(urls);
}
