/*
 * Runs the real program as separate processes on a test desktop and checks it from outside: by its
 * windows, its exit code, the preferences it shares with this process and the files it leaves in a
 * folder. Preferences are written before the launch that needs them. Effects are polled with a
 * timeout, because the program runs at its own pace.
 */
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(DesktopEndToEnd, TheWindowAppearsAndASecondLaunchHandsItsURLToTheFirst) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());

    // A global shortcut the user recorded, to press once the window is there.
    PreferenceStore::setValue(u"globalShortcutTogglePinMainWindowOnTop"_s, u"Ctrl+Alt+P"_s);

    RunningProgram first({}, desktop.environment);
    const QString window = first.waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << first.state();

    // The key is grabbed on the whole display: pressing it anywhere pins the windows.
    desktop.xdotool({u"key"_s, u"ctrl+alt+p"_s});
    // The other process writes the flag and this one reads it, so both have to use the same
    // preference store.
    EXPECT_TRUE(QTest::qWaitFor([] { return prefs::pinMainWindowOnTop.read(); }, 20000));

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    const QString input = MediaFixtures::image(folder + u"/photo.png"_s, 96, 64);
    ASSERT_FALSE(input.isEmpty());
    RunningProgram second({u"ovalith://open?path="_s + input}, desktop.environment);
    ASSERT_TRUE(second.waitForEnd(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.state();

    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        // The input itself is no result: with photo.png alone the list is empty and the wait below
        // goes on until another name appears.
        names.removeAll(u"photo.png"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !results().isEmpty(); }, 60000))
        << "the first instance compressed nothing: " << first.state();
    EXPECT_TRUE(first.isRunning()) << first.state();
}

// The real program speaks the user's language: its settings window is named in German.
TEST(DesktopEndToEnd, TheProgramFollowsTheUsersLanguage) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());
    prefs::shouldShowOnboardingV2.write(false);
    // A copy, so the language applies to this launch and the desktop's own environment stays as it
    // was.
    QProcessEnvironment environment = desktop.environment;
    environment.insert(u"LANGUAGE"_s, u"de"_s);

    RunningProgram program({}, environment);
    const QString window = program.waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << program.state();
    desktop.key(window, u"ctrl+comma"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !desktop.findWindow(u"Einstellungen — Ovalith"_s, program.pid()).isEmpty();
        },
        30000))
        << program.state();
}
