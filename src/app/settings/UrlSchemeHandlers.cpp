/*
 * Finds the desktop entry that opens a URL scheme, reading the environment and the files on disk
 * anew at each call. The XDG variables become ordered folder lists, the key files found there are
 * parsed into groups, and defaultHandler tries three sources in turn: named defaults, added
 * associations, then entries that claim the type themselves. Order carries the priority
 * throughout: the user's folders come before the system's, and the first usable match is returned.
 */
#include "app/settings/UrlSchemeHandlers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// Unset, empty and relative values all give the fallback, since only a path starting with '/'
// counts.
QString environmentFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith(u'/') ? value : fallback;
}

// Relative parts are dropped one by one, and the fallback steps in only when none is left:
// "/opt/share:data" gives just /opt/share, while "data" alone gives the fallback.
QStringList environmentFolders(const char* variable, const QStringList& fallback) {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts))
        if (folder.startsWith(u'/'))
            folders.append(folder);
    return folders.isEmpty() ? fallback : folders;
}

QString configHome() {
    return environmentFolder("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_s);
}

QString dataHome() {
    return environmentFolder("XDG_DATA_HOME", QDir::homePath() + u"/.local/share"_s);
}

// The user's folder has to stay first, because installedEntries keeps the first path it meets for
// an id.
QStringList dataFolders() {
    return QStringList{dataHome()} +
           environmentFolders("XDG_DATA_DIRS", {u"/usr/local/share"_s, u"/usr/share"_s});
}

// Lower case, as the list files are named: "ubuntu:GNOME" leads to ubuntu-mimeapps.list, then
// gnome-mimeapps.list.
QStringList currentDesktops() {
    QStringList names;
    for (const QString& name :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names.append(name.toLower());
    return names;
}

// The groups of a key file that matter here: each key's value split at ';'.
using Group = QHash<QString, QStringList>;
// A file that cannot be opened reads like an empty one. A key given twice in a group keeps its
// last value.
QHash<QString, Group> readKeyFile(const QString& path) {
    QHash<QString, Group> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without '=' and lines with nothing before it.
        if (equals <= 0)
            continue;
        // SkipEmptyParts drops the piece after a closing ';', so "MimeType=text/html;" gives one
        // type, not two.
        groups[group][line.left(equals).trimmed()] =
            line.mid(equals + 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }
    return groups;
}

// Installed desktop entries by id: "kde/app.desktop" under applications/ is "kde-app.desktop".
// The first folder that has an id wins.
QHash<QString, QString> installedEntries() {
    QHash<QString, QString> entries;
    for (const QString& folder : UrlSchemeHandlers::applicationFolders()) {
        QDirIterator it(folder, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = QDir(folder).relativeFilePath(path).replace(u'/', u'-');
            if (!entries.contains(id))
                entries.insert(id, path);
        }
    }
    return entries;
}

// Hidden=true works as a deletion mark. A user's entry that carries it also masks the system entry
// of the same id, because installedEntries holds only the first of them.
bool isUsable(const QString& entryPath) {
    const Group entry = readKeyFile(entryPath).value(u"Desktop Entry"_s);
    return entry.value(u"Hidden"_s) != QStringList{u"true"_s};
}

} // namespace

namespace UrlSchemeHandlers {

QStringList mimeappsListFiles() {
    QStringList files;
    auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : currentDesktops())
            files.append(folder + u'/' + desktop + u"-mimeapps.list"_s);
        files.append(folder + u"/mimeapps.list"_s);
    };
    addFolder(configHome());
    for (const QString& folder : environmentFolders("XDG_CONFIG_DIRS", {u"/etc/xdg"_s}))
        addFolder(folder);
    for (const QString& folder : dataFolders())
        addFolder(folder + u"/applications"_s);
    return files;
}

QStringList applicationFolders() {
    QStringList folders;
    for (const QString& folder : dataFolders())
        folders.append(folder + u"/applications"_s);
    return folders;
}

QString defaultHandler(const QString& scheme) {
    const QString type = u"x-scheme-handler/"_s + scheme.toLower();
    const QHash<QString, QString> installed = installedEntries();
    QStringList removed;
    QStringList added;
    auto usable = [&](const QString& id) {
        return installed.contains(id) && !removed.contains(id) && isUsable(installed.value(id));
    };
    // A default names the handler outright; the more important files come first.
    for (const QString& file : mimeappsListFiles()) {
        const QHash<QString, Group> groups = readKeyFile(file);
        for (const QString& id : groups.value(u"Default Applications"_s).value(type))
            if (usable(id))
                return id;
        // Collected after this file's own defaults were tried, so a removal blocks defaults in
        // later files and, once the loop is done, additions from every file.
        added += groups.value(u"Added Associations"_s).value(type);
        removed += groups.value(u"Removed Associations"_s).value(type);
    }
    for (const QString& id : std::as_const(added))
        if (usable(id))
            return id;
    // Otherwise any installed entry that says it opens the scheme.
    QStringList ids = installed.keys();
    // Hash keys come in no fixed order; sorting makes the same entry win each time.
    ids.sort();
    for (const QString& id : std::as_const(ids))
        if (!removed.contains(id) &&
            readKeyFile(installed.value(id))
                .value(u"Desktop Entry"_s)
                .value(u"MimeType"_s)
                .contains(type) &&
            isUsable(installed.value(id)))
            return id;
    return {};
}

} // namespace UrlSchemeHandlers
