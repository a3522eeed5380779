#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Ctrl+Q while a video is being compressed in the background: the real ffmpeg is ended, the
// hidden staging folder with its partial result is removed, the input stays, and the
// application exits by itself.
TEST(QuitEndToEnd, QuittingDuringARunEndsFfmpegAndLeavesNothingBehind) {
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is not installed (scripts/setup installs it)";
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());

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
    prefs::installer::pngquantPath.write(QStandardPaths::findExecutable(u"pngquant"_s));

    const QString folder = TestEnvironment::path(u"in"_s);
    const QString input =
        MediaFixtures::videoClip(folder + u"/long clip.mp4"_s, 160, 120, 60.0, 10);
    ASSERT_FALSE(input.isEmpty());
    const QStringList before = TestEnvironment::contentsOf(folder);

    RunningProgram app({}, desktop.environment);
    const QString window = app.waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << app.state();

    // Handed over as the launcher does: a background run starts ffmpeg.
    RunningProgram second({u"ovalith://open?path="_s + input}, desktop.environment);
    ASSERT_TRUE(second.waitForEnd(30000)) << second.state();
    QList<qint64> tools;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tools = liveChildren(app.pid(), u"ffmpeg"_s);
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

    desktop.key(window, u"ctrl+q"_s);
    EXPECT_TRUE(app.waitForEnd(60000)) << "the application did not quit: " << app.state();
    EXPECT_FALSE(app.crashed()) << app.state();
    EXPECT_EQ(app.exitCode(), 0) << app.state();
    for (qint64 tool : std::as_const(tools))
        EXPECT_FALSE(isAlive(tool)) << "ffmpeg " << tool << " is still running";
    EXPECT_EQ(TestEnvironment::contentsOf(folder).join(u", "_s), before.join(u", "_s));
}
