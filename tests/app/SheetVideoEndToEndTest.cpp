#include "support/MediaFixtures.h"
#include "support/OwnXServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A video in the detail sheet, under an X server of its own, as the application draws it:
// with the hardware scene graph (OpenGL, here Mesa's) the player's picture, with the software
// scene graph the decoded frames, and with the application's own choice (the software one
// under Xvfb, where OpenGL has no GPU behind it) whichever it took. Every time the sheet shows
// a picture, not an empty area.
TEST(SheetVideoEndToEnd, APlayingClipShowsAPictureUnderEitherSceneGraph) {
    OwnXServer x{290};
    ASSERT_FALSE(x.display.isEmpty()) << "no free X display could be started";
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 160, 120, 3.0, 10);
    ASSERT_FALSE(clip.isEmpty());
    struct Case {
        QString variable; // QT_QUICK_BACKEND or QSG_RHI_BACKEND; empty: the application's choice
        QString backend;
        const char* drawnBy;
    };
    const Case cases[] = {{QString(), QString(), "the application's choice"},
                          {u"QSG_RHI_BACKEND"_s, u"opengl"_s, "the hardware scene graph"},
                          {u"QT_QUICK_BACKEND"_s, u"software"_s, "the software scene graph"}};
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, x.display);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.remove(u"QT_QUICK_BACKEND"_s);
        environment.remove(u"QSG_RHI_BACKEND"_s);
        // PulseAudio, GStreamer and Mesa keep allocations of their own until the process ends.
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        if (!c.variable.isEmpty())
            environment.insert(c.variable, c.backend);
        QProcess player;
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(TestEnvironment::buildDir() + u"/ovalith-sheet-player"_s, {clip});
        ASSERT_TRUE(player.waitForFinished(120000)) << c.drawnBy;
        EXPECT_EQ(player.exitCode(), 0) << c.drawnBy;
        // "frames=<0|1> picture=<share>"
        const QString report = QString::fromUtf8(player.readAllStandardOutput()).trimmed();
        const double picture = report.section(u"picture="_s, 1).toDouble();
        EXPECT_GT(picture, 0.3) << c.drawnBy << ": " << report.toStdString();
        if (c.backend == u"software") { // the player draws nothing there: frames from the start
            EXPECT_TRUE(report.startsWith(u"frames=1"_s)) << report.toStdString();
        }
    }
}
