#include "support/MediaFixtures.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A video in the detail sheet, under an X server of its own, as the application draws it:
// with the hardware scene graph (OpenGL, here Mesa's) the player's picture, with the software
// scene graph the decoded frames, and with the application's own choice (the software one
// under Xvfb, where OpenGL has no GPU behind it) whichever it took. Every time the sheet shows
// a picture, not an empty area.
TEST(SheetVideoEndToEnd, APlayingClipShowsAPictureUnderEitherSceneGraph) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());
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
        QProcessEnvironment environment = desktop.environment;
        environment.remove(u"QT_QUICK_BACKEND"_s);
        environment.remove(u"QSG_RHI_BACKEND"_s);
        if (!c.variable.isEmpty())
            environment.insert(c.variable, c.backend);
        // Without the leak check: PulseAudio, GStreamer and Mesa keep allocations of their own
        // until the process ends.
        RunningProgram player({clip}, environment, u"ovalith-sheet-player"_s);
        ASSERT_TRUE(player.waitForEnd(120000)) << c.drawnBy;
        EXPECT_EQ(player.exitCode(), 0) << c.drawnBy << ": " << player.state();
        // "frames=<0|1> picture=<share>"
        const QString report = player.out().trimmed();
        const double picture = report.section(u"picture="_s, 1).toDouble();
        EXPECT_GT(picture, 0.3) << c.drawnBy << ": " << report.toStdString();
        if (c.backend == u"software") { // the player draws nothing there: frames from the start
            EXPECT_TRUE(report.startsWith(u"frames=1"_s)) << report.toStdString();
        }
    }
}
