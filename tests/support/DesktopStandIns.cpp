/*
 * Serves a notification object and a file manager object over D-Bus and keeps the calls that reach
 * them in plain lists. The connection belongs to one DesktopStandIns: each serve method claims a
 * bus name and exports one object on it, and invokeAction sends a signal the other way. Calls
 * arrive through Qt's event loop, so it has to run before the lists fill.
 */
#include "support/DesktopStandIns.h"

#include <QDBusMessage>

using namespace Qt::Literals::StringLiterals;

uint StandInNotifications::Notify(const QString& appName, uint, const QString& icon,
                                  const QString& summary, const QString& body,
                                  const QStringList& actions, const QVariantMap& hints, int) {
    // Ids far from 0 and 1, so that a caller mixing up an id with a count is seen.
    const uint id = uint(posted.size()) + 41;
    // The size was read before this append, so the first post gets 41 and the second 42.
    posted.append({id, appName, icon, summary, body, actions, hints});
    return id;
}

QString StandInNotifications::GetServerInformation(QString& vendor, QString& version,
                                                   QString& protocolVersion) {
    vendor = u"Stand-in"_s;
    version = u"1"_s;
    protocolVersion = u"1.2"_s;
    return u"stand-in"_s;
}

void StandInFileManager::ShowItems(const QStringList& uris, const QString&) {
    shown.append(uris);
}

namespace {
QString connectionName(const void* owner) {
    // Qt shares connections by name; the owner's address in hex keeps two live objects apart.
    return u"desktop-stand-ins-%1"_s.arg(quintptr(owner), 0, 16);
}
} // namespace

DesktopStandIns::DesktopStandIns(const QString& busAddress)
    : m_name(connectionName(this)), m_bus(QDBusConnection::connectToBus(busAddress, m_name)) {}

DesktopStandIns::~DesktopStandIns() {
    // Drops this object's reference first, since Qt keeps a connection open while a
    // QDBusConnection still refers to it.
    m_bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_name);
}

bool DesktopStandIns::serveNotifications() {
    return m_bus.registerService(u"org.freedesktop.Notifications"_s) &&
           m_bus.registerObject(u"/org/freedesktop/Notifications"_s, &notifications,
                                QDBusConnection::ExportAllSlots);
}

bool DesktopStandIns::serveFileManager() {
    return m_bus.registerService(u"org.freedesktop.FileManager1"_s) &&
           m_bus.registerObject(u"/org/freedesktop/FileManager1"_s, &fileManager,
                                QDBusConnection::ExportAllSlots);
}

void DesktopStandIns::invokeAction(uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                   u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    // Arguments go out in this order: the id as unsigned, then the action's key.
    signal << id << action;
    m_bus.send(signal);
}
