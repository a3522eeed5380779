#include "settings/Preferences.h"
#include "support/OwnXServer.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the display from outside with xdotool, as a user would.
struct Desk {
    QProcessEnvironment environment;

    QString xdotool(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(u"xdotool"_s, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    // The main window among the windows titled "Ovalith" (Qt keeps tiny helper windows too).
    QString mainWindow() const {
        const QString found = xdotool({u"search"_s, u"--name"_s, u"^Ovalith$"_s});
        for (const QString& window : found.split(u'\n', Qt::SkipEmptyParts))
            if (size(window).width() > 100)
                return window;
        return {};
    }
    QSize size(const QString& window) const {
        const QString shell = xdotool({u"getwindowgeometry"_s, u"--shell"_s, window});
        const auto field = [&](const QString& name) {
            return QRegularExpression(name + u"=(\\d+)"_s).match(shell).captured(1).toInt();
        };
        return {field(u"WIDTH"_s), field(u"HEIGHT"_s)};
    }
};

// A launch of the application that ends with the test, however the test ends.
struct Launch {
    QProcess process;
    Launch(const QString& program, const QProcessEnvironment& environment) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(program, {});
    }
    // What the views complained about on standard error (QML warnings name their file).
    QStringList viewWarnings() {
        QStringList found;
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
            if (line.contains(u"qrc:/Ovalith/"_s))
                found.append(line);
        return found;
    }
    // Why no window came, for the failure message: the program's state and what it said.
    std::string whyNoWindow() {
        const QString state = process.state() == QProcess::NotRunning
                                  ? u"the program ended with status %1"_s.arg(process.exitCode())
                                  : u"the program is still running"_s;
        return (state + u"; it said:\n"_s + QString::fromUtf8(process.readAllStandardError()))
            .toStdString();
    }
    ~Launch() {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished();
    }
};

} // namespace

// A fresh profile on a machine whose tools are installed: the main window opens on the
// onboarding, "Get Started", "Next" and "Continue" lead through it by keyboard, and the window
// ends on the compress view, which a later launch opens straight away.
TEST(OnboardingEndToEnd, AFreshProfileWalksThroughTheOnboardingToTheCompressView) {
    OwnXServer x{200};
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_FALSE(x.display.isEmpty()) << "no free X display could be started";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    ASSERT_TRUE(prefs::shouldShowOnboardingV2.read()); // nothing stored yet

    const QString runtime = TestEnvironment::root() + u"/runtime"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Desk desk;
    desk.environment = QProcessEnvironment::systemEnvironment();
    desk.environment.insert(u"DISPLAY"_s, x.display);
    desk.environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    desk.environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    desk.environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    desk.environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s); // stopped from outside

    // ffmpeg and pngquant from the PATH, the GIF encoder built beside the program.
    const QString program = TestEnvironment::buildDir() + u"/ovalith"_s;
    ASSERT_TRUE(QFile::exists(TestEnvironment::buildDir() + u"/ovalith-gifski"_s));
    if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"pngquant"_s).isEmpty())
        GTEST_SKIP() << "ffmpeg or pngquant is not installed";

    auto app = std::make_unique<Launch>(program, desk.environment);
    ASSERT_TRUE(app->process.waitForStarted());

    QString window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window = desk.mainWindow()).isEmpty(); }, 60000))
        << app->whyNoWindow();
    // The onboarding's own size: 600 wide, 400 high below the menu bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.size(window).width() == 600; }, 20000))
        << desk.size(window).width();
    EXPECT_GE(desk.size(window).height(), 400);
    EXPECT_LT(desk.size(window).height(), 460);

    // Each step's button holds the keyboard focus: Space presses it. The installation step
    // offers "Next" once the installed tools are adopted.
    desk.xdotool({u"windowfocus"_s, window});
    QTest::qWait(300);
    int presses = 0;
    const bool finished = QTest::qWaitFor(
        [&] {
            if (!prefs::shouldShowOnboardingV2.read())
                return true;
            desk.xdotool({u"key"_s, u"space"_s});
            ++presses;
            QTest::qWait(1500); // the step's transition
            return !prefs::shouldShowOnboardingV2.read();
        },
        90000);
    ASSERT_TRUE(finished) << "the onboarding did not end after " << presses << " presses";
    EXPECT_GE(presses, 3); // "Get Started", "Next", "Continue"

    // The compress view: the window is the ordinary, resizable one again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.size(window) == QSize(640, 460); }, 20000))
        << desk.size(window).width() << "x" << desk.size(window).height();
    EXPECT_FALSE(prefs::installer::ffmpegPath.read().isEmpty());
    EXPECT_FALSE(prefs::installer::pngquantPath.read().isEmpty());
    EXPECT_FALSE(prefs::installer::gifskiPath.read().isEmpty());
    EXPECT_EQ(app->process.state(), QProcess::Running);
    const QStringList warnings = app->viewWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    app.reset();

    // The next launch skips the onboarding.
    Launch again(program, desk.environment);
    ASSERT_TRUE(again.process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window = desk.mainWindow()).isEmpty(); }, 60000))
        << again.whyNoWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.size(window) == QSize(640, 460); }, 20000))
        << desk.size(window).width() << "x" << desk.size(window).height();
}
