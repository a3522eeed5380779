/*
 * Exercises the onboarding's steps without a display and without waiting in real time. A
 * ManualScheduler collects delayed tasks for the tests to fire by hand, the InstallationManager
 * searches folders of placeholder programs, and a ShellModel with stubbed surroundings tells what
 * a launch would open on. The stored preference shouldShowOnboardingV2 links the two halves:
 * finishing the last step clears it, and the next launch reads it. A completed onboarding takes
 * shown(), getStarted(), install(), next() and finish(), in that order.
 */
#include "app/onboarding/OnboardingViewModel.h"
#include "AppTestSupport.h"
#include "app/shell/ShellModel.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"
#include "tools/InstallationManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Step = OnboardingViewModel::Step;
using Entry = OnboardingViewModel::Entry;

namespace {

// Makes a file that passes for an installed tool: executable by its owner, with nothing to run but
// a shell line. A failed ASSERT leaves this function alone, so the caller carries on after it.
void writeProgram(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An installer that finds the three tools installed (or none), and the onboarding over it.
struct Onboarding {
    // The order of these members matters. The model is built from the installer and the clock, so
    // both must be declared above it; they are then also destroyed after it.
    ManualScheduler clock;
    InstallationManager installer;
    OnboardingViewModel model{installer, clock.scheduler()};

    // Without tools the two folders are still created but stay empty. The GIF encoder goes into
    // the program's own folder, the other two into a search folder.
    explicit Onboarding(bool toolsInstalled = true) {
        const QString bin = TestEnvironment::path(u"bin"_s);
        const QString program = TestEnvironment::path(u"program"_s);
        QDir().mkpath(bin);
        QDir().mkpath(program);
        if (toolsInstalled) {
            writeProgram(bin + u"/ffmpeg"_s);
            writeProgram(bin + u"/pngquant"_s);
            writeProgram(program + u"/ovalith-gifski"_s);
        }
        installer.setSearchPlaces({{bin}, program});
    }
};

// The main window's choice of content, as a fresh launch makes it.
QString contentAtLaunch(bool toolsMissing) {
    // The stubs fix the answers about the runner and the tray icon, so the result varies with
    // toolsMissing and the stored preferences. Each call builds a new ShellModel, as a new launch
    // would.
    RecordingDeck deck;
    ManualScheduler clock;
    ShellModel::Collaborators with;
    with.windows = &deck;
    with.schedule = clock.scheduler();
    with.isRunnerRunning = [] {
        return false;
    };
    with.terminateRunner = [] {
    };
    with.areToolsMissing = [toolsMissing] {
        return toolsMissing;
    };
    with.isTrayIconShown = [] {
        return true;
    };
    return ShellModel(with).mainContent();
}

} // namespace

// Steps before the current one are completed and show a checkmark, the current one shows its
// number at full opacity, and later ones are secondary at 0.3. At the installation step the
// opacities are therefore 1, 1 and 0.3.
TEST(OnboardingViewModel, IndicatorEntriesFollowTheCurrentStep) {
    const struct {
        Step current;
        QList<Entry> entries;
    } cases[] = {
        {Step::start,
         {{u"Start"_s, u"1.circle.fill"_s, false, false, 1.0},
          {u"Install"_s, u"2.circle.fill"_s, false, true, 0.3},
          {u"Done"_s, u"3.circle.fill"_s, false, true, 0.3}}},
        {Step::installation,
         {{u"Start"_s, u"checkmark.circle.fill"_s, true, false, 1.0},
          {u"Install"_s, u"2.circle.fill"_s, false, false, 1.0},
          {u"Done"_s, u"3.circle.fill"_s, false, true, 0.3}}},
        {Step::done,
         {{u"Start"_s, u"checkmark.circle.fill"_s, true, false, 1.0},
          {u"Install"_s, u"checkmark.circle.fill"_s, true, false, 1.0},
          {u"Done"_s, u"3.circle.fill"_s, false, false, 1.0}}},
    };
    for (const auto& c : cases) {
        const QList<Entry> entries = OnboardingViewModel::entries(c.current);
        // Stops the test on unequal lengths, because the loop below indexes both lists.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].title, c.entries[i].title) << int(c.current) << "/" << i;
            EXPECT_EQ(entries[i].symbol, c.entries[i].symbol) << int(c.current) << "/" << i;
            EXPECT_EQ(entries[i].completed, c.entries[i].completed) << int(c.current) << "/" << i;
            EXPECT_EQ(entries[i].secondary, c.entries[i].secondary) << int(c.current) << "/" << i;
            EXPECT_DOUBLE_EQ(entries[i].opacity, c.entries[i].opacity)
                << int(c.current) << "/" << i;
        }
    }
}

TEST(OnboardingViewModel, TheIndicatorAppearsOneSecondAfterTheOnboardingIsShown) {
    Onboarding onboarding;
    OnboardingViewModel& model = onboarding.model;
    model.shown();
    EXPECT_EQ(model.currentStep(), Step::start);
    EXPECT_DOUBLE_EQ(model.stepOpacity(), 0);
    // Comparing the whole list of delays shows that exactly one task was pending, and with which
    // delay.
    EXPECT_EQ(onboarding.clock.fireAll(), QList<int>{OnboardingViewModel::indicatorDelayMs});
    EXPECT_DOUBLE_EQ(model.stepOpacity(), 1);

    // Hidden before its second is up, the onboarding's fade is not applied; the next showing
    // starts hidden again and schedules its own.
    model.hidden();
    model.shown();
    model.hidden();
    EXPECT_DOUBLE_EQ(model.stepOpacity(), 0);
    model.shown();
    ASSERT_EQ(onboarding.clock.pending.size(), 2u);
    // Moves the tasks out so that they can be run one by one in the order they were scheduled.
    // Task 0 belongs to the showing that was hidden, and must leave the opacity at 0 although the
    // onboarding is visible again. Task 1 belongs to the current showing and raises it to 1.
    const auto tasks = std::exchange(onboarding.clock.pending, {});
    tasks[0].second();
    EXPECT_DOUBLE_EQ(model.stepOpacity(), 0);
    tasks[1].second();
    EXPECT_DOUBLE_EQ(model.stepOpacity(), 1);
}

TEST(OnboardingViewModel, StepsGoForwardOnlyAndContinueEndsTheOnboarding) {
    Onboarding onboarding;
    OnboardingViewModel& model = onboarding.model;
    QSignalSpy finished(&model, &OnboardingViewModel::finished);
    model.shown();

    model.next(); // nothing to go on to from the welcome but "Get Started"
    model.finish();
    EXPECT_EQ(model.currentStep(), Step::start);

    model.getStarted();
    EXPECT_EQ(model.currentStep(), Step::installation);
    EXPECT_EQ(model.currentStepName(), u"installation"_s);
    model.next(); // the tools are not installed yet
    EXPECT_EQ(model.currentStep(), Step::installation);
    // Finishing early must not clear the preference, or the next launch would skip the onboarding
    // with the installation still undone.
    model.finish();
    EXPECT_TRUE(prefs::shouldShowOnboardingV2.read());

    // The result is read straight after the call, with no event loop in between; next() moves on
    // only once the installer's state is done.
    onboarding.installer.install(); // finds them installed
    ASSERT_EQ(onboarding.installer.state().kind, InstallationManager::State::Kind::done);
    model.next();
    EXPECT_EQ(model.currentStep(), Step::done);
    model.getStarted(); // no way back
    EXPECT_EQ(model.currentStep(), Step::done);
    // Read before the final finish(), so it shows that the two early calls emitted nothing.
    EXPECT_EQ(finished.size(), 0);

    model.finish();
    EXPECT_FALSE(prefs::shouldShowOnboardingV2.read());
    EXPECT_EQ(finished.size(), 1);
}

TEST(OnboardingViewModel, EveryLaunchBeforeContinueStartsAgainAtTheWelcome) {
    EXPECT_EQ(contentAtLaunch(false), u"onboarding"_s); // a fresh store
    {
        // The scope stands for one run of the application. Its model and installer are gone at the
        // closing brace, so only stored state can reach the second run.
        Onboarding first;
        first.model.shown();
        first.model.getStarted();
        ASSERT_EQ(first.model.currentStep(), Step::installation);
    } // quit during the installation step
    EXPECT_EQ(contentAtLaunch(false), u"onboarding"_s);
    Onboarding second;
    second.model.shown();
    EXPECT_EQ(second.model.currentStep(), Step::start);
    EXPECT_DOUBLE_EQ(second.model.stepOpacity(), 0);

    // Shown again in the same run ("Clear cache and reset onboarding"): from the welcome too.
    second.model.getStarted();
    // The same model is hidden and shown again, so the installation step it had reached must be
    // reset by shown() and not by a new object.
    second.model.hidden();
    second.model.shown();
    EXPECT_EQ(second.model.currentStep(), Step::start);
}

TEST(OnboardingViewModel, AfterContinueALaunchShowsTheCompressViewOrTheInstaller) {
    Onboarding onboarding;
    onboarding.model.shown();
    onboarding.model.getStarted();
    onboarding.installer.install();
    onboarding.model.next();
    onboarding.model.finish();
    // With the preference cleared, the missing tools decide: false gives the compress view, true
    // the installer.
    EXPECT_EQ(contentAtLaunch(false), u"compress"_s);
    EXPECT_EQ(contentAtLaunch(true), u"installer"_s);
}
