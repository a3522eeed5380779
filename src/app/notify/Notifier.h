#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

// User notifications over org.freedesktop.Notifications. Each is posted with a default action,
// a sound and the application id. Clicking one whose request id starts with "compress.finish"
// reveals and selects its files in the file manager. Without a notification server, posting
// quietly does nothing.
class Notifier : public QObject {
    Q_OBJECT
public:
    explicit Notifier(QObject* parent = nullptr);

    static Notifier& shared();

    // `fileURLs`: the results a click on the notification reveals (strings that are not valid
    // URLs are skipped then).
    void post(const QString& requestId, const QString& title, const QString& body,
              const QStringList& fileURLs = {});

    // The server's click report (public for the bus connection).
    Q_INVOKABLE void onActionInvoked(uint id, const QString& actionKey);
    Q_INVOKABLE void onNotificationClosed(uint id, uint reason);

signals:
    // A posted notification got its server id (tests wait for it).
    void posted(const QString& requestId, uint serverId);

private:
    struct Posted {
        QString requestId;
        QStringList fileURLs;
    };
    void subscribe();

    bool m_subscribed = false;
    QHash<uint, Posted> m_posted;
};
