/*
 * Talks to the desktop session over D-Bus and through Qt's GUI classes. Sleep inhibition is a pair
 * of method calls joined by a cookie: the one returned by the first must be handed back by the
 * second. Launcher progress has no state here; its methods differ only in the properties they
 * broadcast in one signal. Clipboard and URL calls first check that a GUI application exists, so
 * they do nothing in a headless run.
 */
#include "platform/DBusDesktop.h"

#include "platform/ApplicationId.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

bool haveSessionBus() {
    return QDBusConnection::sessionBus().isConnected();
}

// Also false before any application object exists, since qobject_cast of null gives null.
bool haveGui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void sendLauncherUpdate(const QVariantMap& properties) {
    if (!haveSessionBus())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        u"/com/ovalith/LauncherEntry"_s, u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s);
    // The launcher finds the entry by the installed desktop file's name, the application id.
    signal << u"application://%1.desktop"_s.arg(applicationId()) << properties;
    QDBusConnection::sessionBus().send(signal);
}

} // namespace

void DBusSleepInhibitor::inhibit(const QString& reason) {
    // A second call while a cookie is held is ignored, so one uninhibit() is always enough.
    if (m_cookie || !haveSessionBus())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
        u"org.freedesktop.ScreenSaver"_s, u"Inhibit"_s);
    call << u"Ovalith"_s << reason;
    // The cookie is needed, so this waits for the answer, at most 2000 ms. On an error or timeout
    // m_cookie stays empty and uninhibit() has nothing to undo.
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.isValid())
        m_cookie = reply.value();
}

void DBusSleepInhibitor::uninhibit() {
    if (!m_cookie || !haveSessionBus())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
        u"org.freedesktop.ScreenSaver"_s, u"UnInhibit"_s);
    call << *m_cookie;
    // No answer is needed here, so the caller does not wait.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    m_cookie.reset();
}

void DBusLauncherProgress::reset() {
    sendLauncherUpdate({{u"progress"_s, 0.0}, {u"progress-visible"_s, false}});
}

void DBusLauncherProgress::setUp(std::optional<int> badgeCount) {
    QVariantMap properties{{u"progress-visible"_s, true}};
    // Sent even when false, so a badge left from an earlier run is hidden.
    properties.insert(u"count-visible"_s, badgeCount.has_value());
    if (badgeCount)
        properties.insert(u"count"_s, qint64(*badgeCount));
    sendLauncherUpdate(properties);
}

void DBusLauncherProgress::setProgress(double fraction) {
    sendLauncherUpdate({{u"progress"_s, fraction}, {u"progress-visible"_s, true}});
}

// Unlike reset(), this hides the count badge as well as the bar.
void DBusLauncherProgress::clear() {
    sendLauncherUpdate({{u"progress-visible"_s, false}, {u"count-visible"_s, false}});
}

void GuiClipboardWriter::clear() {
    if (haveGui())
        QGuiApplication::clipboard()->clear();
}

void GuiClipboardWriter::writeFileURLs(const QList<QUrl>& urls) {
    if (!haveGui())
        return;
    // The clipboard takes ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
}

bool DesktopWorkspace::openUrl(const QUrl& url) {
    return haveGui() && QDesktopServices::openUrl(url);
}
