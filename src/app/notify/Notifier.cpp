/*
 * Posts desktop notifications over the session bus and reacts to clicks on them. post() sends the
 * call without blocking; when the server answers with an id, the request id and file URLs are
 * stored under it. The signals set up by subscribe() carry that same id back: a click looks the
 * entry up and reveals its files, and a close removes it.
 */
#include "app/notify/Notifier.h"

#include "app/shell/FileRevealer.h"
#include "platform/ApplicationId.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
} // namespace

Notifier::Notifier(QObject* parent) : QObject(parent) {}

Notifier& Notifier::shared() {
    // Created on first use as a child of the application object, so that object must exist before
    // the first call.
    static Notifier* instance = new Notifier(QCoreApplication::instance());
    return *instance;
}

void Notifier::subscribe() {
    if (m_subscribed)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_subscribed = bus.connect(service, path, service, u"ActionInvoked"_s, this,
                               SLOT(onActionInvoked(uint, QString))) &&
                   bus.connect(service, path, service, u"NotificationClosed"_s, this,
                               SLOT(onNotificationClosed(uint, uint)));
}

void Notifier::post(const QString& requestId, const QString& title, const QString& body,
                    const QStringList& fileURLs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing before the call goes out means the signal handlers are in place by the time the
    // notification can be clicked.
    subscribe();
    const QVariantMap hints{
        {u"desktop-entry"_s, applicationId()},
        {u"sound-name"_s, u"complete"_s},
        {u"urgency"_s, QVariant::fromValue(uchar(1))},
    };
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"Notify"_s);
    // The 0 asks for a new notification instead of replacing one, and the -1 leaves the display
    // time to the server. The action key "default" must match the one tested in onActionInvoked().
    call << u"Ovalith"_s << uint(0) << applicationId() << title << body
         << QStringList{u"default"_s, QCoreApplication::translate("Notifier", "Show")} << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, requestId, fileURLs](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError())
                    return; // no server: nothing is shown, nothing to remember
                m_posted.insert(reply.value(), {requestId, fileURLs});
                emit posted(requestId, reply.value());
            });
}

void Notifier::onActionInvoked(uint id, const QString& actionKey) {
    const auto it = m_posted.constFind(id);
    // The signal reaches every listener on the bus, so ids this object did not post are ignored.
    if (it == m_posted.cend() || actionKey != u"default")
        return;
    if (!it->requestId.startsWith(u"compress.finish"_s))
        return;
    QList<QUrl> files;
    for (const QString& text : it->fileURLs) {
        const QUrl url(text, QUrl::StrictMode);
        // Plain paths such as "/tmp/a.mp4" parse as valid but have no scheme, so they count as
        // relative and are skipped.
        if (url.isValid() && !url.isRelative())
            files.append(url);
    }
    FileRevealer::reveal(files);
}

void Notifier::onNotificationClosed(uint id, uint) {
    // Keeps the table from growing; a click reported after the close finds no entry.
    m_posted.remove(id);
}
