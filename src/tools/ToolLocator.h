#pragma once

#include "tools/ExternalTool.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Finds tools that are already installed on this machine and adopts them, so nothing is
// downloaded that the distribution (or Ovalith's own package) already provides: ffmpeg and
// pngquant on the PATH, and the GIF encoder `ovalith-gifski` installed beside `ovalith`.
class ToolLocator {
public:
    // Where to look: the PATH folders and the folder of the running program.
    struct SearchPlaces {
        QStringList pathFolders;
        QString programFolder;
        static SearchPlaces current(); // $PATH and QCoreApplication::applicationDirPath()
    };

    explicit ToolLocator(SearchPlaces places = SearchPlaces::current());

    // A location the runners can launch: an executable file.
    static bool isUsable(const QString& path);

    // The location stored in the preferences ("ffmpegPath", ...), empty when none.
    static QString storedPath(ExternalTool tool);
    static void storePath(ExternalTool tool, const QString& path);
    static bool isStoredPathUsable(ExternalTool tool) { return isUsable(storedPath(tool)); }

    // An installed copy of the tool, if there is one.
    std::optional<QString> findInstalled(ExternalTool tool) const;

    // For every tool whose stored location is unset or unusable, stores the installed copy
    // when one is found. Returns the tools adopted. A usable stored location is never
    // replaced: it is the user's (or the installer's) choice.
    QList<ExternalTool> adoptInstalledTools() const;

private:
    SearchPlaces m_places;
};
