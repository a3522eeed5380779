#include "app/notify/Notifier.h"
#include "app/shell/FileRevealer.h"
#include "platform/ApplicationId.h"
#include "support/FakeDesktop.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The desktop's notification server, as far as Ovalith talks to it.
class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Posted {
        QString appName, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Posted> posted;
public slots:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        posted.append({appName, icon, summary, body, actions, hints});
        return uint(posted.size()) + 40;
    }
};

class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

class PrivateBus {
public:
    PrivateBus() {
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(u"stand-ins"_s);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QProcess m_daemon;
};

void invoke(QDBusConnection& bus, uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                   u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    signal << id << action;
    bus.send(signal);
}

} // namespace

TEST(Notifier, WithoutANotificationServerPostingQuietlyDoesNothing) {
    Notifier notifier; // no session bus at all in tests
    QSignalSpy posted(&notifier, &Notifier::posted);
    notifier.post(u"compress.finish.1"_s, u"Done"_s, u"2 files"_s);
    QTest::qWait(10);
    EXPECT_EQ(posted.count(), 0);

    PrivateBus bus; // a bus, but nobody serves notifications on it
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
}

TEST(Notifier, PostsWithActionSoundAndIdAndAClickRevealsTheFiles) {
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    StandInNotifications notifications;
    StandInFileManager fileManager;
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, u"stand-ins"_s);
    ASSERT_TRUE(service.registerService(u"org.freedesktop.Notifications"_s));
    ASSERT_TRUE(service.registerObject(u"/org/freedesktop/Notifications"_s, &notifications,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(u"org.freedesktop.FileManager1"_s));
    ASSERT_TRUE(service.registerObject(u"/org/freedesktop/FileManager1"_s, &fileManager,
                                       QDBusConnection::ExportAllSlots));

    Notifier notifier;
    QSignalSpy posted(&notifier, &Notifier::posted);
    notifier.post(u"compress.finish.abc"_s, u"Compression finished"_s, u"2 files"_s,
                  {u"file:///w/a%20b.mp4"_s, u"::not a url::"_s, u"file:///w/c.png"_s});
    notifier.post(u"tools.ready"_s, u"Tools installed"_s, QString(), {u"file:///w/x.png"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.count() == 2; }, 5000));

    ASSERT_EQ(notifications.posted.size(), 2);
    const auto& first = notifications.posted.first();
    EXPECT_EQ(first.summary, u"Compression finished"_s);
    EXPECT_EQ(first.icon, applicationId());
    EXPECT_EQ(first.actions.value(0), u"default"_s);
    EXPECT_EQ(first.hints.value(u"desktop-entry"_s).toString(), applicationId());
    EXPECT_FALSE(first.hints.value(u"sound-name"_s).toString().isEmpty());

    const uint finishId = posted.at(0).at(1).toUInt();
    const uint otherId = posted.at(1).at(1).toUInt();
    invoke(service, otherId, u"default"_s);    // not a compress.finish notification
    invoke(service, finishId, u"dismissed"_s); // not the default action
    invoke(service, finishId, u"default"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.first(),
              (QStringList{u"file:///w/a%20b.mp4"_s, u"file:///w/c.png"_s}));
}

TEST(Notifier, WithoutAFileManagerServiceTheFolderIsOpened) {
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    FakeDesktop desktop;
    desktop.install();
    FileRevealer::reveal({QUrl::fromLocalFile(u"/w/folder/clip.mp4"_s)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMutexLocker lock(&desktop.log->mutex);
            return !desktop.log->openedURLs.isEmpty();
        },
        10000));
    QMutexLocker lock(&desktop.log->mutex);
    EXPECT_EQ(desktop.log->openedURLs.first(), QUrl::fromLocalFile(u"/w/folder"_s));
}

// Neither a file manager service nor a handler for folders: a notification says where it is.
TEST(Notifier, WithNothingToOpenTheFolderANotificationSaysWhereTheFileIs) {
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    StandInNotifications notifications;
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, u"stand-ins"_s);
    ASSERT_TRUE(service.registerService(u"org.freedesktop.Notifications"_s));
    ASSERT_TRUE(service.registerObject(u"/org/freedesktop/Notifications"_s, &notifications,
                                       QDBusConnection::ExportAllSlots));
    struct NoHandler : Workspace {
        bool openUrl(const QUrl&) override { return false; }
    };
    FakeDesktop desktop;
    desktop.install();
    DesktopServices::install(nullptr, nullptr, nullptr, std::make_shared<NoHandler>());
    FileRevealer::reveal({QUrl::fromLocalFile(u"/w/folder/clip.mp4"_s)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.posted.isEmpty(); }, 10000));
    EXPECT_EQ(notifications.posted.first().summary, u"No file manager to show the file"_s);
    EXPECT_EQ(notifications.posted.first().body, u"The file is in /w/folder"_s);
}

#include "NotifierTest.moc"
