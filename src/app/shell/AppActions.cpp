/*
 * Carries out the application menu's commands for the windows. The paste commands go to m_paste,
 * and the documents are found once in the constructor, then opened with the desktop's own
 * application. An empty path stands for a document that was not found; the has... properties and
 * the open methods both rely on that.
 */
#include "app/shell/AppActions.h"

#include "app/settings/VersionText.h"
#include "platform/DesktopServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

AppActions::AppActions(QObject* parent) : QObject(parent) {
    // Needs the QCoreApplication to exist already, since the search starts from the program's
    // folder.
    m_documentation = findDocument({u"README.md"_s, u"README"_s});
    m_changelog = findDocument({u"CHANGELOG.md"_s, u"CHANGELOG"_s, u"NEWS.md"_s});
}

QString AppActions::version() const {
    return VersionText::current(); // as the About screen shows it, with the build number
}

QString AppActions::aboutExtraLine() const {
    return QCoreApplication::translate(
        "AppActions", "Smaller videos, images and GIFs, made on your own computer.");
}

// The return value tells the caller whether the key was used up; on false no paste is started.
bool AppActions::pasteKey(int key, int modifiers) {
    if (!PasteRoute::isPasteKey(key, Qt::KeyboardModifiers(modifiers)))
        return false;
    m_paste.pasteKey();
    return true;
}

void AppActions::pasteMenu() {
    m_paste.pasteMenu();
}

void AppActions::openDocumentation() {
    if (hasDocumentation())
        DesktopServices::workspace().openUrl(QUrl::fromLocalFile(m_documentation));
}

void AppActions::openChangelog() {
    if (hasChangelog())
        DesktopServices::workspace().openUrl(QUrl::fromLocalFile(m_changelog));
}

QString AppActions::findDocument(const QStringList& names) {
    // With the program in /usr/bin, the first folders lie under /usr/share/doc once cleanPath()
    // has removed the "..".
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders{programFolder + u"/../share/doc/ovalith"_s,
                        programFolder + u"/../share/doc/Ovalith"_s};
#ifdef OVALITH_SOURCE_DIR
    folders.append(QStringLiteral(OVALITH_SOURCE_DIR));
#endif
    // Folders come before names: a README in an earlier folder wins over a README.md in a later
    // one.
    for (const QString& folder : folders)
        for (const QString& name : names)
            if (QFileInfo(folder + u'/' + name).isFile())
                return QDir::cleanPath(folder + u'/' + name);
    return {};
}
