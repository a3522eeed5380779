/*
 * Looks for installed command-line tools and records their locations in the preferences.
 * adoptInstalledTools() ties the parts together: it skips tools whose stored location is usable,
 * asks findInstalled() about the others and writes the finds in one store update. The places to
 * search are given to the constructor, so a caller can replace the real PATH and program folder.
 */
#include "tools/ToolLocator.h"

#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

const Preference<QString>& preferenceFor(ExternalTool tool) {
    switch (tool) {
    case ExternalTool::ffmpeg:
        return prefs::installer::ffmpegPath;
    case ExternalTool::pngquant:
        return prefs::installer::pngquantPath;
    case ExternalTool::gifski:
        break;
    }
    return prefs::installer::gifskiPath;
}

} // namespace

ToolLocator::SearchPlaces ToolLocator::SearchPlaces::current() {
    const QString path = qEnvironmentVariable("PATH");
    // Empty entries are dropped: "/usr/bin::/bin" gives two folders, not a third, empty one.
    return {path.split(QDir::listSeparator(), Qt::SkipEmptyParts),
            QCoreApplication::applicationDirPath()};
}

ToolLocator::ToolLocator(SearchPlaces places) : m_places(std::move(places)) {}

bool ToolLocator::isUsable(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Both tests are needed, since a folder with search permission also counts as executable.
    return info.isFile() && info.isExecutable();
}

QString ToolLocator::storedPath(ExternalTool tool) {
    return preferenceFor(tool).read();
}

void ToolLocator::storePath(ExternalTool tool, const QString& path) {
    preferenceFor(tool).write(path);
}

std::optional<QString> ToolLocator::findInstalled(ExternalTool tool) const {
    if (tool == ExternalTool::gifski) {
        // Debian's gifski cannot read video, so only Ovalith's own encoder is adopted.
        if (m_places.programFolder.isEmpty())
            return std::nullopt;
        const QString beside = QDir(m_places.programFolder).filePath(u"ovalith-gifski"_s);
        if (isUsable(beside))
            return QFileInfo(beside).absoluteFilePath();
        return std::nullopt;
    }
    // QStandardPaths::findExecutable() falls back to the process's own PATH when given an empty
    // list, which would ignore the places this object was told to search.
    if (m_places.pathFolders.isEmpty())
        return std::nullopt;
    const QString found = QStandardPaths::findExecutable(toolName(tool), m_places.pathFolders);
    if (found.isEmpty() || !isUsable(found))
        return std::nullopt;
    return found;
}

QList<ExternalTool> ToolLocator::adoptInstalledTools() const {
    QList<ExternalTool> adopted;
    QStringList paths;
    for (ExternalTool tool : allExternalTools) {
        if (isStoredPathUsable(tool))
            continue;
        // The two lists grow in step, so index i in the update below pairs a tool with its path.
        if (const auto found = findInstalled(tool)) {
            adopted.append(tool);
            paths.append(*found);
        }
    }
    // Stored together: each update of the store waits for the disk, and a first run adopts
    // all three tools.
    if (!adopted.isEmpty()) {
        PreferenceStore::update([&] {
            for (qsizetype i = 0; i < adopted.size(); ++i)
                storePath(adopted.at(i), paths.at(i));
        });
    }
    return adopted;
}
