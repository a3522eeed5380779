#pragma once

#include <QString>
#include <QStringList>

// Which application the desktop opens a URL scheme with, found as `xdg-mime query default`
// finds it: the freedesktop mimeapps.list files (defaults, then added associations, less
// removed ones) and the installed .desktop entries that list the scheme's
// "x-scheme-handler/<scheme>" type. Only entries that are really installed count.
namespace UrlSchemeHandlers {
// The desktop file id ("org.example.App.desktop") of the handler, or empty when there is none.
QString defaultHandler(const QString& scheme);

// The folders searched, most important first (from the XDG variables of the environment).
QStringList mimeappsListFiles();
QStringList applicationFolders();
} // namespace UrlSchemeHandlers
