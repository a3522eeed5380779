/*
 * Finds out whether a notification server is reachable by calling it on the session bus, and opens
 * the desktop's own notification settings. request reports through its callback, with no value
 * meaning success; settingsCommand picks the program that openSettings then starts.
 */
#include "app/compress/NotificationAccess.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

void NotificationAccess::request(Answer answer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        // Without a bus the answer is given before request returns, whereas in the other cases it
        // comes later from the event loop. Callers must cope with both.
        answer(why.isEmpty()
                   ? QCoreApplication::translate("NotificationAccess", "There is no session bus")
                   : why);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.Notifications"_s, u"/org/freedesktop/Notifications"_s,
        u"org.freedesktop.Notifications"_s, u"GetServerInformation"_s);
    // The call does not block; a server that stays silent for 5000 ms ends up in the error branch.
    // The watcher has no parent, so the handler deletes it once it has answered.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
            // No reply types are named because the server's details are not used, only whether the
            // call failed.
            const QDBusPendingReply<> reply = *finished;
            if (reply.isError()) {
                const QString why = reply.error().message();
                answer(why.isEmpty() ? QCoreApplication::translate(
                                           "NotificationAccess", "No notification server answered")
                                     : why);
            } else {
                answer(std::nullopt);
            }
            finished->deleteLater();
        });
}

std::optional<QStringList> NotificationAccess::settingsCommand() {
    // The variable can hold several names separated by colons: "ubuntu:GNOME" gives two entries,
    // and the second one matches GNOME. When it is unset, nothing matches and the result is empty.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    const auto has = [&](const QString& name) {
        return std::any_of(desktops.cbegin(), desktops.cend(), [&](const QString& desktop) {
            return desktop.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const auto command = [](const QStringList& words) -> std::optional<QStringList> {
        // A desktop can run without its settings program installed, so a command is offered only
        // when the program is on the PATH.
        if (QStandardPaths::findExecutable(words.first()).isEmpty())
            return std::nullopt;
        return words;
    };
    if (has(u"GNOME"_s) || has(u"Unity"_s))
        return command({u"gnome-control-center"_s, u"notifications"_s});
    if (has(u"KDE"_s))
        return command({u"systemsettings"_s, u"kcm_notifications"_s});
    if (has(u"XFCE"_s))
        return command({u"xfce4-notifyd-config"_s});
    return std::nullopt;
}

void NotificationAccess::openSettings() {
    if (const auto command = settingsCommand())
        QProcess::startDetached(command->first(), command->mid(1));
}
