#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/OwnXServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ProgramOutput.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment) {
    return programOutput(program, arguments, environment, 10000);
}

class OwnSessionBus {
public:
    OwnSessionBus() {
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~OwnSessionBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QProcess m_daemon;
};

} // namespace

TEST(DesktopEndToEnd, TheWindowAppearsAndASecondLaunchHandsItsURLToTheFirst) {
    OwnXServer x{140};
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(x.display.isEmpty()) << "no free X display could be started";
    OwnSessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty());

    const QString runtime = TestEnvironment::root() + u"/runtime"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x.display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    environment.insert(u"ASAN_OPTIONS"_s,
                       u"detect_leaks=0"_s); // the process is stopped from outside

    // A global shortcut the user recorded, to press once the window is there.
    PreferenceStore::setValue(u"globalShortcutTogglePinMainWindowOnTop"_s, u"Ctrl+Alt+P"_s);

    const QString program = TestEnvironment::buildDir() + u"/ovalith"_s;
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());

    const bool windowShown = QTest::qWaitFor(
        [&] {
            return !run(u"xdotool"_s, {u"search"_s, u"--name"_s, u"^Ovalith$"_s}, environment)
                        .isEmpty();
        },
        60000);
    EXPECT_TRUE(windowShown);

    // The key is grabbed on the whole display: pressing it anywhere pins the windows.
    run(u"xdotool"_s, {u"key"_s, u"ctrl+alt+p"_s}, environment);
    EXPECT_TRUE(QTest::qWaitFor([] { return prefs::pinMainWindowOnTop.read(); }, 20000));

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    const QString input = MediaFixtures::image(folder + u"/photo.png"_s, 96, 64);
    ASSERT_FALSE(input.isEmpty());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {u"ovalith://open?path="_s + input});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll(u"photo.png"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !results().isEmpty(); }, 60000))
        << "the first instance compressed nothing";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();
}
