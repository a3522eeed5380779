#pragma once

#include <QIcon>
#include <QString>

// The icon choices of the Appearance screen ("selectedAppIconName"): "AppIcon" is the default
// artwork, any other choice X its variant "<application id>-X". Each has a "_menubar" variant
// for the tray. The artwork is compiled in; a choice without artwork falls back to the theme.
namespace AppIcon {
inline constexpr char defaultChoice[] = "AppIcon";

// The freedesktop icon name of a choice, as the .desktop entry names it.
QString iconName(const QString& choice);
// The compiled-in artwork of a choice, or an empty string when there is none.
QString resourcePath(const QString& choice, bool menubar);
bool exists(const QString& choice);
QIcon icon(const QString& choice, bool menubar);

// Window icons follow the choice, and the user's own copy of the application's .desktop entry
// gets its Icon line (made from the installed entry when the user has none). Failures of the
// entry are ignored.
void apply(const QString& choice);
// The entry part alone, with the data folders given (for tests).
bool updateDesktopEntry(const QString& choice, const QString& userDataFolder,
                        const QStringList& systemDataFolders);
} // namespace AppIcon
