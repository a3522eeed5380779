#include "ProcessTree.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/OwnXServer.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ProgramOutput.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {} // namespace

// Ctrl+Q while a video is being compressed in the background: the real ffmpeg is ended, the
// hidden staging folder with its partial result is removed, the input stays, and the
// application exits by itself.
TEST(QuitEndToEnd, QuittingDuringARunEndsFfmpegAndLeavesNothingBehind) {
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    ASSERT_FALSE(ffmpeg.isEmpty());
    OwnXServer x{260};
    ASSERT_FALSE(x.display.isEmpty()) << "no free X display could be started";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());

    const QString runtime = TestEnvironment::root() + u"/runtime"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x.display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    // Mesa's OpenGL driver keeps allocations it never frees, and is unloaded by the time
    // LeakSanitizer looks, so its frames have no name to suppress.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);

    // The real ffmpeg, told to read its input at the clip's own pace (-re), so the encode
    // lasts the clip's minute whatever the machine: the quit always falls inside it.
    const QString slowFfmpeg = TestEnvironment::path(u"tools/ffmpeg"_s);
    QDir().mkpath(QFileInfo(slowFfmpeg).path());
    {
        QFile script(slowFfmpeg);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec " + ffmpeg.toUtf8() + " -re \"$@\"\n");
    }
    QFile::setPermissions(slowFfmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prefs::shouldShowOnboardingV2.write(false);
    prefs::installer::ffmpegPath.write(slowFfmpeg);
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    prefs::installer::pngquantPath.write(pngquant.isEmpty() ? u"/usr/bin/pngquant"_s : pngquant);

    const QString folder = TestEnvironment::path(u"in"_s);
    const QString input =
        MediaFixtures::videoClip(folder + u"/long clip.mp4"_s, 160, 120, 60.0, 10);
    ASSERT_FALSE(input.isEmpty());
    const QStringList before = TestEnvironment::contentsOf(folder);

    const QString program = TestEnvironment::buildDir() + u"/ovalith"_s;
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(program, {});
    ASSERT_TRUE(app.waitForStarted());
    QString window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window = programOutput(u"xdotool"_s,
                                   {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Ovalith$"_s},
                                   environment)
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        60000));

    // Handed over as the launcher does: a background run starts ffmpeg.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {u"ovalith://open?path="_s + input});
    ASSERT_TRUE(second.waitForFinished(30000));
    QList<qint64> tools;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tools = liveChildren(app.processId(), u"ffmpeg"_s);
            return !tools.isEmpty();
        },
        60000))
        << "no ffmpeg was started";
    // Its partial result is on disk, in the hidden staging folder.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList now = TestEnvironment::contentsOf(folder);
            return std::any_of(now.cbegin(), now.cend(), [](const QString& entry) {
                return entry.startsWith(u'.') && entry.endsWith(u".mp4"_s);
            });
        },
        60000))
        << TestEnvironment::contentsOf(folder).join(u", "_s).toStdString();

    programOutput(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window, u"key"_s, u"ctrl+q"_s},
                  environment);
    EXPECT_TRUE(app.waitForFinished(60000)) << "the application did not quit";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    for (qint64 tool : std::as_const(tools))
        EXPECT_FALSE(isAlive(tool)) << "ffmpeg " << tool << " is still running";
    EXPECT_EQ(TestEnvironment::contentsOf(folder).join(u", "_s), before.join(u", "_s));
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
    }
}
