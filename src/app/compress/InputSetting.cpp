/*
 * Turns a mixed list of URLs into the supported files and flags for the kinds among them. form()
 * first replaces folders with their direct entries through expandFolders(), then classifies each
 * candidate and fills `urls` and `files` in step, so one index means the same file in both.
 * appended() merges two lists without filtering or expanding them.
 */
#include "app/compress/InputSetting.h"

#include "model/PathNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Folders are set aside until all plain files are listed. For b.png, a folder F holding 2.mp4 and
// 1.mp4, then a.png, the result is b.png, a.png, F/1.mp4, F/2.mp4. A file given both directly and
// through its folder appears twice.
QList<QUrl> expandFolders(const QList<QUrl>& urls) {
    QList<QUrl> files;
    QList<QString> folders;
    files.reserve(urls.size());
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir())
            folders.append(path);
        else
            files.append(url);
    }
    for (const QString& folder : std::as_const(folders)) {
        // Sorted by name so the grid reads the way a file manager lists the folder.
        const QDir dir(folder);
        const QStringList names =
            dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.reserve(files.size() + names.size());
        for (const QString& name : names)
            files.append(QUrl::fromLocalFile(dir.filePath(name)));
    }
    return files;
}

} // namespace

InputSet InputSetting::form(const QList<QUrl>& urls) {
    InputSet set;
    const QList<QUrl> candidates = expandFolders(urls);
    set.urls.reserve(candidates.size());
    set.files.reserve(candidates.size());
    for (const QUrl& url : candidates) {
        const FileType type = FileType::classify(url);
        switch (type.kind()) {
        case FileType::Kind::notSupported:
            // Inside the switch this continues the for loop, so the file reaches neither list; the
            // `break` cases go on to the appends below.
            continue;
        case FileType::Kind::image:
            set.hasImageInput = true;
            break;
        case FileType::Kind::gif:
            set.hasGifInput = true;
            break;
        case FileType::Kind::video:
            set.hasVideoInput = true;
            break;
        }
        // Checked apart from the kind, so this flag is set in addition to the one from the switch.
        if (PathNames::lowerExtension(url) == u"webm")
            set.isInputWebM = true;
        set.urls.append(url);
        set.files.append(InputFile{type, url});
    }
    return set;
}

QList<QUrl> InputSetting::appended(const QList<QUrl>& current, const QList<QUrl>& added) {
    QList<QUrl> combined = current;
    QSet<QUrl> listed(current.cbegin(), current.cend());
    for (const QUrl& url : added)
        if (!listed.contains(url)) {
            // Recording each new URL also removes repeats within `added`: current [a] with added
            // [b, a, b] gives [a, b].
            listed.insert(url);
            combined.append(url);
        }
    return combined;
}
