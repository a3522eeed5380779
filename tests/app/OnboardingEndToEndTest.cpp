#include "settings/Preferences.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"

#include <QFile>
#include <QSize>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A fresh profile on a machine whose tools are installed: the main window opens on the
// onboarding, "Get Started", "Next" and "Continue" lead through it by keyboard, and the window
// ends on the compress view, which a later launch opens straight away.
TEST(OnboardingEndToEnd, AFreshProfileWalksThroughTheOnboardingToTheCompressView) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());
    // ffmpeg and pngquant from the PATH, the GIF encoder built beside the program.
    for (const QString& tool : {u"ffmpeg"_s, u"pngquant"_s})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
            << tool.toStdString() << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(QFile::exists(RunningProgram::buildDir() + u"/ovalith-gifski"_s));
    ASSERT_TRUE(prefs::shouldShowOnboardingV2.read()); // nothing stored yet

    auto app = std::make_unique<RunningProgram>(QStringList{}, desktop.environment);
    QString window = app->waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << app->state();
    const auto size = [&] {
        return desktop.geometry(window).size();
    };
    // The onboarding's own size: 600 wide, 400 high below the menu bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return size().width() == 600; }, 20000)) << size().width();
    EXPECT_GE(size().height(), 400);
    EXPECT_LT(size().height(), 460);

    // Each step's button holds the keyboard focus: Space presses it, and the next step is
    // drawn once the window has changed and settled. The installation step offers "Next" once
    // the installed tools are adopted, so a press may find the step unchanged: it is pressed
    // again.
    int presses = 0;
    const QRect area = desktop.geometry(window);
    const bool finished = QTest::qWaitFor(
        [&] {
            if (!prefs::shouldShowOnboardingV2.read())
                return true;
            const QByteArray before = desktop.pixels(area);
            desktop.key(window, u"space"_s);
            ++presses;
            desktop.waitForChange(area, before, 5000);
            return !prefs::shouldShowOnboardingV2.read();
        },
        90000);
    ASSERT_TRUE(finished) << "the onboarding did not end after " << presses << " presses";
    EXPECT_GE(presses, 3); // "Get Started", "Next", "Continue"

    // The compress view: the window is the ordinary, resizable one again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return size() == QSize(640, 460); }, 20000))
        << size().width() << "x" << size().height();
    EXPECT_FALSE(prefs::installer::ffmpegPath.read().isEmpty());
    EXPECT_FALSE(prefs::installer::pngquantPath.read().isEmpty());
    EXPECT_FALSE(prefs::installer::gifskiPath.read().isEmpty());
    EXPECT_TRUE(app->isRunning()) << app->state();
    const QStringList warnings = app->viewWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    app.reset();

    // The next launch skips the onboarding.
    RunningProgram again({}, desktop.environment);
    window = again.waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << again.state();
    EXPECT_TRUE(QTest::qWaitFor([&] { return size() == QSize(640, 460); }, 20000))
        << size().width() << "x" << size().height();
}
