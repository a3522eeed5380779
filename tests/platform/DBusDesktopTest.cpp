#include "platform/DBusDesktop.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Plays the desktop's screen saver on a private session bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Atomic because the slots run on the service thread while the test reads the counts from its
    // own.
    QAtomicInt inhibits;
    QAtomicInt released;
public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        // A call with other texts still gets a cookie but is not counted, so wrong arguments show
        // up as a count of 0.
        if (application == u"Ovalith" && reason == u"Preventing sleep while compressing")
            inhibits.ref();
        return 42;
    }
    void UnInhibit(uint cookie) {
        // Only the cookie handed out by Inhibit counts, which proves that the client kept it and
        // gave it back.
        if (cookie == 42)
            released.ref();
    }
};

// Keeps the updates in order of arrival and drops those meant for another application's launcher
// entry.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> updates;
public slots:
    void onUpdate(const QString& application, const QVariantMap& properties) {
        if (application == u"application://org.ovalith.Ovalith.desktop")
            updates.append(properties);
    }
};

} // namespace

TEST(DBusDesktop, WithoutASessionBusEverythingQuietlyDoesNothing) {
    DBusSleepInhibitor sleep;
    sleep.inhibit(u"Preventing sleep while compressing"_s);
    sleep.uninhibit();
    DBusLauncherProgress launcher;
    launcher.setUp(3);
    launcher.setProgress(0.5);
    launcher.clear();
    // There is nothing to compare: the test passes if these calls return without a crash.
    SUCCEED();
}

TEST(DBusDesktop, InhibitsTheScreenSaverAndSendsLauncherProgress) {
    PrivateBus bus;
    ASSERT_EQ(bus.problem, QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());

    QThread serviceThread;
    FakeScreenSaver saver;
    saver.moveToThread(&serviceThread);
    serviceThread.start();
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, u"fake-desktop"_s);
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerService(u"org.freedesktop.ScreenSaver"_s));
    ASSERT_TRUE(service.registerObject(u"/org/freedesktop/ScreenSaver"_s, &saver,
                                       QDBusConnection::ExportAllSlots));
    LauncherListener listener;
    ASSERT_TRUE(service.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
                                u"Update"_s, &listener, SLOT(onUpdate(QString, QVariantMap))));

    DBusSleepInhibitor sleep;
    sleep.inhibit(u"Preventing sleep while compressing"_s);
    sleep.inhibit(u"Preventing sleep while compressing"_s); // already held: no second call
    EXPECT_EQ(saver.inhibits.loadAcquire(), 1);
    sleep.uninhibit();

    DBusLauncherProgress launcher;
    launcher.setUp(3);
    launcher.setProgress(0.25);
    launcher.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.updates.size() == 3; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return saver.released.loadAcquire() == 1; }, 5000));
    ASSERT_EQ(listener.updates.size(), 3);
    EXPECT_EQ(listener.updates[0].value(u"count"_s).toLongLong(), 3);
    EXPECT_TRUE(listener.updates[0].value(u"count-visible"_s).toBool());
    EXPECT_DOUBLE_EQ(listener.updates[1].value(u"progress"_s).toDouble(), 0.25);
    EXPECT_FALSE(listener.updates[2].value(u"progress-visible"_s).toBool());

    QDBusConnection::disconnectFromBus(u"fake-desktop"_s);
    serviceThread.quit();
    serviceThread.wait();
}

#include "DBusDesktopTest.moc"
