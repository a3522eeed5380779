#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Credits and About screens: the open-source projects Ovalith is built with, each with its
// address, and the version. (The About screen's links come from the application's actions:
// only the documents installed with it.)
class AboutSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QVariantList credits READ credits CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
public:
    using QObject::QObject;

    // {name, address} for each project, the external tools first.
    QVariantList credits() const;
    QString versionText() const;
    // Opens one of the credited addresses in the browser (no other address).
    Q_INVOKABLE void openCredit(const QString& address);
};
