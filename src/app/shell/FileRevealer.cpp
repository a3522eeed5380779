#include "app/shell/FileRevealer.h"

#include "app/notify/Notifier.h"
#include "platform/DesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folder with the desktop's default handler; when nothing opens it, a notification says
// where the file is, so the click is never without an answer.
void openFolderOf(const QUrl& fileURL) {
    const QString folder = QFileInfo(fileURL.toLocalFile()).absolutePath();
    if (DesktopServices::workspace().openUrl(QUrl::fromLocalFile(folder)))
        return;
    Notifier::shared().post(
        u"reveal.failed"_s,
        QCoreApplication::translate("FileRevealer", "No file manager to show the file"),
        QCoreApplication::translate("FileRevealer", "The file is in %1").arg(folder));
}

} // namespace

namespace FileRevealer {

void reveal(const QList<QUrl>& fileURLs) {
    if (fileURLs.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(fileURLs.first());
        return;
    }
    QStringList uris;
    for (const QUrl& url : fileURLs)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
        u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << uris << QString();
    // Asked without waiting: a file manager that has to start first must not freeze the window.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), QCoreApplication::instance());
    // The first URL is captured by value, because the caller's list may be gone when the reply
    // arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [first = fileURLs.first()](QDBusPendingCallWatcher* finished) {
                         if (finished->isError())
                             openFolderOf(first);
                         finished->deleteLater();
                     });
}

} // namespace FileRevealer
