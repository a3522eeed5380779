/*
 * Shortens paths for display only; "/home/u/Videos" becomes "~/Videos" when home is "/home/u".
 */
#include "app/settings/FolderText.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

QString FolderText::shown(const QString& folder) {
    const QString home = QDir::homePath();
    if (folder == home)
        return u"~/"_s;
    // The added slash keeps "/home/user2" from matching "/home/u".
    if (folder.startsWith(home + u'/'))
        return u"~/"_s + folder.mid(home.size() + 1);
    return folder;
}
