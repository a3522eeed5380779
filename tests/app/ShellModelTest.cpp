#include "app/shell/ShellModel.h"
#include "AppTestSupport.h"
#include "app/shell/ShortcutTriggers.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Shell {
    RecordingDeck deck;
    ManualScheduler clock;
    bool running = false;
    bool toolsMissing = false;
    bool trayShown = true;
    std::atomic<int> terminations = 0;
    int quits = 0;
    // What the shell asked to stop before quitting, answered when the test says the runs
    // have ended.
    std::function<void()> afterStop;
    std::unique_ptr<ShellModel> model;

    Shell() {
        ShellModel::Collaborators with;
        with.windows = &deck;
        with.schedule = clock.scheduler();
        with.isRunnerRunning = [this] {
            return running;
        };
        with.terminateRunner = [this] {
            ++terminations;
        };
        with.areToolsMissing = [this] {
            return toolsMissing;
        };
        with.isTrayIconShown = [this] {
            return trayShown;
        };
        with.stopRunsThen = [this](std::function<void()> done) {
            afterStop = std::move(done);
        };
        with.quit = [this] {
            ++quits;
        };
        model = std::make_unique<ShellModel>(with);
    }
};

// Writes raw text past the typed preferences, which lets a test store something that is not a
// boolean. An empty optional removes the key, so no value is left over from the previous case.
void store(const char* key, const std::optional<QString>& value) {
    if (value)
        PreferenceStore::setValue(QString::fromLatin1(key), *value);
    else
        PreferenceStore::remove(QString::fromLatin1(key));
}

} // namespace

// Two seconds after launch: what "showMainWindowAtLaunch" and "showDockIcon" as stored do.
TEST(ShellModel, LaunchPreferencesFollowOnlyStoredBooleans) {
    struct Case {
        std::optional<QString> showAtLaunch;
        std::optional<QString> showDockIcon;
        QStringList afterTwoSeconds;
    };
    // The window key is looked at first. The taskbar key matters only when that one is stored as
    // false, and then a missing or unreadable value leaves the taskbar alone instead of falling
    // back to a default.
    const Case cases[] = {
        {std::nullopt, u"false"_s, {}},                // never written: nothing changes
        {u"maybe"_s, u"false"_s, {}},                  // not a boolean: same as absent
        {u"true"_s, u"false"_s, {}},                   // shown at launch: nothing to do
        {u"false"_s, std::nullopt, {u"hide all"_s}},   // hidden; taskbar left alone
        {u"false"_s, u"sometimes"_s, {u"hide all"_s}}, // taskbar value not a boolean
        {u"false"_s, u"true"_s, {u"hide all"_s, u"taskbar on"_s}},
        {u"false"_s, u"false"_s, {u"hide all"_s, u"taskbar off"_s}},
    };
    for (const Case& c : cases) {
        store(prefs::showMainWindowAtLaunch.key, c.showAtLaunch);
        store(prefs::showDockIcon.key, c.showDockIcon);
        Shell shell;
        shell.model->finishLaunching();
        // The start is the same for every row: the main window is shown whatever is stored, and
        // the preferences take effect with the delayed step.
        EXPECT_EQ(shell.deck.calls, (QStringList{u"show main"_s, u"unpinned"_s}));
        shell.deck.calls.clear();
        // Runs the waiting work and returns its delays, so this also proves that exactly one step
        // was planned, for 2000 ms.
        EXPECT_EQ(shell.clock.fireAll(), QList<int>{2000});
        EXPECT_EQ(shell.deck.calls, c.afterTwoSeconds)
            << c.showAtLaunch.value_or(u"(absent)"_s).toStdString() << " / "
            << c.showDockIcon.value_or(u"(absent)"_s).toStdString();
    }
}

TEST(ShellModel, ReopenBringsTheMainWindowBackAndReadsTheTaskbarKeyAsPlainBoolean) {
    Shell shell;
    shell.model->reopen(); // nothing visible, "showDockIcon" never written
    EXPECT_EQ(shell.deck.calls, QStringList{u"show main"_s});

    shell.deck.calls.clear();
    shell.model->reopen(); // a window is visible now: it stays as it is
    EXPECT_TRUE(shell.deck.calls.isEmpty());

    prefs::showDockIcon.write(true);
    // Pretends the windows were closed, since reopen() acts only when none is visible.
    shell.deck.visible = false;
    shell.model->reopen();
    EXPECT_EQ(shell.deck.calls, (QStringList{u"show main"_s, u"taskbar on"_s}));

    prefs::showDockIcon.write(false);
    shell.deck.calls.clear();
    // The window from the previous step is still visible, so the stored false is not applied.
    shell.model->reopen();
    EXPECT_TRUE(shell.deck.calls.isEmpty());
}

TEST(ShellModel, TheTaskbarEntryStaysWhileThereIsNoTrayIcon) {
    Shell shell;
    shell.model->lastWindowClosed();
    // With neither a tray icon nor a taskbar entry the user would have no visible way back to the
    // application, so the entry is kept on.
    shell.trayShown = false;
    shell.model->lastWindowClosed();
    EXPECT_EQ(shell.deck.calls, (QStringList{u"taskbar off"_s, u"taskbar on"_s}));
}

TEST(ShellModel, TrayMenuItemsFollowTheTaskbarSettingThenOpenTheirWindow) {
    Shell shell;
    // Here an absent key counts as true and turns the taskbar entry on, whereas reopen() leaves
    // the taskbar alone in that case.
    shell.model->showHistoryWindow(); // "showDockIcon" defaults to true for the menu
    prefs::showDockIcon.write(false);
    shell.model->showSettingsWindow();
    EXPECT_EQ(shell.deck.calls, (QStringList{u"taskbar on"_s, u"show history"_s, u"unpinned"_s,
                                             u"taskbar off"_s, u"show settings"_s, u"unpinned"_s}));
}

TEST(ShellModel, ClosingTheMainWindowAsksOnlyDuringARun) {
    Shell shell;
    EXPECT_TRUE(shell.model->requestCloseMainWindow());
    EXPECT_FALSE(shell.model->closeAlertShown());

    shell.running = true;
    QSignalSpy closeNow(shell.model.get(), &ShellModel::closeMainWindowNow);
    // False tells the window to stay open. The decision moves to the alert, and a later
    // closeMainWindowNow signal does the closing.
    EXPECT_FALSE(shell.model->requestCloseMainWindow());
    EXPECT_TRUE(shell.model->closeAlertShown());
    shell.model->answerCloseAlert(false); // "Don't close"
    EXPECT_FALSE(shell.model->closeAlertShown());
    EXPECT_EQ(closeNow.count(), 0);
    // Termination runs on the global pool. Without this wait, a task started by mistake could
    // finish after the check and go unnoticed.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(shell.terminations, 0);

    EXPECT_FALSE(shell.model->requestCloseMainWindow());
    shell.model->answerCloseAlert(true); // "Close anyway"
    // The window is told to close at once, before anything waits for the runner to end.
    EXPECT_EQ(closeNow.count(), 1);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(shell.terminations, 1);
}

// Ctrl+Q and the tray's "Quit": the runs are stopped and waited for, and only then does the
// application quit; during a run of the main window the close alert asks first.
TEST(ShellModel, QuitStopsEveryRunFirstAndAsksDuringAMainWindowRun) {
    Shell shell;
    shell.model->quit(); // nothing runs in the main window: no alert
    EXPECT_FALSE(shell.model->closeAlertShown());
    ASSERT_TRUE(shell.afterStop);
    EXPECT_EQ(shell.quits, 0) << "quit before the runs had stopped";
    shell.model->quit(); // pressed again while stopping: nothing more
    std::exchange(shell.afterStop, {})();
    EXPECT_EQ(shell.quits, 1);

    Shell running;
    running.running = true;
    running.deck.visible = false; // the window is hidden: the alert needs it
    running.model->quit();
    EXPECT_TRUE(running.model->closeAlertShown());
    EXPECT_EQ(running.deck.calls.mid(0, 2), (QStringList{u"taskbar on"_s, u"show main"_s}));
    EXPECT_FALSE(running.afterStop);
    running.model->answerCloseAlert(false); // "Don't close": the run goes on
    EXPECT_FALSE(running.afterStop);
    EXPECT_EQ(running.quits, 0);

    QSignalSpy closeNow(running.model.get(), &ShellModel::closeMainWindowNow);
    running.model->quit();
    running.model->answerCloseAlert(true); // "Close anyway"
    ASSERT_TRUE(running.afterStop);
    EXPECT_EQ(running.quits, 0);
    std::exchange(running.afterStop, {})();
    EXPECT_EQ(running.quits, 1);
    EXPECT_EQ(closeNow.count(), 0); // quitting, not closing the window and staying

    // Closing the window afterwards asks about closing again, not about quitting.
    Shell closing;
    closing.running = true;
    closing.model->quit();
    closing.model->answerCloseAlert(false);
    EXPECT_FALSE(closing.model->requestCloseMainWindow());
    QSignalSpy closingNow(closing.model.get(), &ShellModel::closeMainWindowNow);
    closing.model->answerCloseAlert(true);
    EXPECT_EQ(closingNow.count(), 1);
    EXPECT_FALSE(closing.afterStop);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(closing.terminations, 1);
}

TEST(ShellModel, PinFollowsThePreferenceAndTheShortcutTogglesIt) {
    Shell shell;
    ShortcutTriggers triggers;
    shell.model->observe(triggers);

    prefs::pinMainWindowOnTop.write(true);
    // Writing the preference does not update the model in this test, so the call that follows a
    // store change is made by hand.
    shell.model->applyPin(); // as after a change in the store
    EXPECT_TRUE(shell.model->pinnedOnTop());
    shell.model->showHistoryWindow();
    EXPECT_EQ(shell.deck.calls.last(), u"pinned"_s); // opened floating

    // The toggle goes through the store: true becomes false there, and the windows follow.
    triggers.pressTogglePinMainWindowOnTop();
    EXPECT_FALSE(prefs::pinMainWindowOnTop.read());
    EXPECT_EQ(shell.deck.calls.last(), u"unpinned"_s);

    shell.deck.calls.clear();
    triggers.pressShowMainWindow();
    EXPECT_EQ(shell.deck.calls, QStringList{u"show main"_s});
    // Each press raises the counter of its own trigger, and the two do not affect each other.
    EXPECT_EQ(triggers.mainWindowTrigger(), 1);
    EXPECT_EQ(triggers.togglePinMainWindowOnTopTrigger(), 1);
}

TEST(ShellModel, MainWindowContentIsOnboardingThenInstallerThenCompress) {
    Shell shell;
    EXPECT_EQ(shell.model->mainContent(), u"onboarding"_s); // fresh store
    prefs::shouldShowOnboardingV2.write(false);
    shell.toolsMissing = true;
    // The content is worked out again on request; this call picks up both the finished onboarding
    // and the missing tools.
    shell.model->refreshContent();
    EXPECT_EQ(shell.model->mainContent(), u"installer"_s);
    shell.toolsMissing = false;
    shell.model->refreshContent();
    EXPECT_EQ(shell.model->mainContent(), u"compress"_s);
}
