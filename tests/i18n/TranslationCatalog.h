#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The messages of a Qt Linguist .ts file, as the tests of the translations read them.
struct TranslationCatalog {
    struct Message {
        QString context;
        QString source;
        bool numerus = false;
        QString state;            // "", "unfinished", "vanished" or "obsolete"
        QStringList translations; // one, or one per plural form
        QString key() const { return context + u'\x1f' + source; }
    };
    QString language;
    QList<Message> messages;
    QString error; // empty when the file was read

    static TranslationCatalog read(const QString& path);
};
