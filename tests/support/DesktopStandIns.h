#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification server, as far as Ovalith talks to it: it keeps what was posted.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Posted {
        uint id;
        QString appName, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Posted> posted;
public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion);
};

// The file manager's org.freedesktop.FileManager1 service: it keeps what it was asked to show.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& startupId);
};

// Stand-ins for the desktop's services on a (private) bus, each served once asked for, on a
// connection of their own that ends with this object.
class DesktopStandIns {
public:
    explicit DesktopStandIns(const QString& busAddress);
    ~DesktopStandIns();
    DesktopStandIns(const DesktopStandIns&) = delete;
    DesktopStandIns& operator=(const DesktopStandIns&) = delete;

    // Whether the service could be registered on the bus.
    bool serveNotifications();
    bool serveFileManager();
    // The user clicked `action` ("default") of notification `id`.
    void invokeAction(uint id, const QString& action);

    StandInNotifications notifications;
    StandInFileManager fileManager;

private:
    QString m_name;
    QDBusConnection m_bus;
};
