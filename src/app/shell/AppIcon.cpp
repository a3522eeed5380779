/*
 * Turns an icon choice into an icon name, finds the artwork compiled in under that name, and makes
 * the windows and the user's .desktop entry use it. The same iconName serves the resource path,
 * the theme lookup and the Icon line, so the three cannot drift apart.
 */
#include "app/shell/AppIcon.h"

#include "platform/ApplicationId.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace AppIcon {

QString iconName(const QString& choice) {
    if (choice.isEmpty() || choice == QLatin1String(defaultChoice))
        return applicationId();
    return applicationId() + u'-' + choice;
}

QString resourcePath(const QString& choice, bool menubar) {
    const QString path =
        u":/icons/"_s + iconName(choice) + (menubar ? u"_menubar.svg"_s : u".svg"_s);
    return QFile::exists(path) ? path : QString();
}

bool exists(const QString& choice) {
    return !resourcePath(choice, false).isEmpty();
}

QIcon icon(const QString& choice, bool menubar) {
    QString path = resourcePath(choice, menubar);
    // A choice without tray artwork shows its normal icon before the theme is asked.
    if (path.isEmpty() && menubar)
        path = resourcePath(choice, false);
    if (!path.isEmpty())
        return QIcon(path);
    return QIcon::fromTheme(iconName(choice), QIcon::fromTheme(u"image-x-generic"_s));
}

void apply(const QString& choice) {
    QGuiApplication::setWindowIcon(icon(choice, false));
    QStringList systemFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // standardLocations lists the writable folder as well; it is passed on separately, so it must
    // not count as a system folder.
    systemFolders.removeAll(userFolder);
    updateDesktopEntry(choice, userFolder, systemFolders);
}

bool updateDesktopEntry(const QString& choice, const QString& userDataFolder,
                        const QStringList& systemDataFolders) {
    const QString entryName = u"applications/"_s + applicationId() + u".desktop"_s;
    const QString userEntry = userDataFolder + u'/' + entryName;
    QString source = userEntry;
    // The user's own entry is preferred as the source, which keeps any other edits in it. System
    // folders are tried in order only when it does not exist.
    if (!QFile::exists(source)) {
        source.clear();
        for (const QString& folder : systemDataFolders) {
            if (QFile::exists(folder + u'/' + entryName)) {
                source = folder + u'/' + entryName;
                break;
            }
        }
    }
    if (source.isEmpty())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    const QString iconLine = u"Icon="_s + iconName(choice);
    bool inMainGroup = false;
    bool changed = false;
    for (QString& line : lines) {
        // Other groups, such as desktop actions, may have Icon lines of their own; those stay as
        // they are.
        if (line.startsWith(u'['))
            inMainGroup = line.trimmed() == u"[Desktop Entry]";
        else if (inMainGroup && line.startsWith(u"Icon="_s) && line != iconLine) {
            line = iconLine;
            changed = true;
        }
    }
    // Nothing to write. When the source was a system entry, no user copy is made and the result is
    // false.
    if (!changed)
        return source == userEntry;
    QDir().mkpath(QFileInfo(userEntry).absolutePath());
    // QSaveFile replaces the entry only on commit, so a failed write leaves the old one whole.
    QSaveFile out(userEntry);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join(u'\n').toUtf8());
    return out.commit();
}

} // namespace AppIcon
