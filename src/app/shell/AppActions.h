#pragma once

#include "app/shell/PasteRoute.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The application menu's commands as the windows call them: paste, the documentation
// installed with the application, the About panel's texts.
class AppActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString aboutExtraLine READ aboutExtraLine CONSTANT)
    Q_PROPERTY(bool hasDocumentation READ hasDocumentation CONSTANT)
    Q_PROPERTY(bool hasChangelog READ hasChangelog CONSTANT)
public:
    explicit AppActions(QObject* parent = nullptr);

    QString version() const;
    QString aboutExtraLine() const;
    bool hasDocumentation() const { return !m_documentation.isEmpty(); }
    bool hasChangelog() const { return !m_changelog.isEmpty(); }

    // Ctrl+V in the compress view; false when the key is not a paste and goes on.
    Q_INVOKABLE bool pasteKey(int key, int modifiers);
    Q_INVOKABLE void pasteMenu();
    Q_INVOKABLE void openDocumentation();
    Q_INVOKABLE void openChangelog();

    // The first of `names` in the documentation folders of the installation (or the source
    // tree of a development build).
    static QString findDocument(const QStringList& names);

private:
    PasteRoute m_paste;
    QString m_documentation;
    QString m_changelog;
};
