/*
 * Builds a connected set of view-models as members of one struct and hands them out by name
 * through properties(). Most are made by their member initialisers; the shell and the history
 * follow in the constructor body, once the collaborators and the stored row they are given exist.
 */
#pragma once

// Every view-model the windows take, made for tests that load the windows: nothing installed
// is found, nothing is downloaded, the history has one row, and the main window's runner
// says it is running.
#include "AppTestSupport.h"
#include "app/compress/CompressViewModel.h"
#include "app/dropzone/DropZoneManager.h"
#include "app/history/HistoryViewModel.h"
#include "app/installer/InstallerViewModel.h"
#include "app/monitoring/MonitoringViewModel.h"
#include "app/notch/NotchViewModel.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/settings/SettingsModel.h"
#include "app/shell/AppActions.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/ShellModel.h"
#include "app/shell/ViewModelCreation.h"
#include "history/CompressionHistoryStore.h"
#include "tools/InstallationManager.h"

#include <QVariantMap>

#include <memory>

// The order of the members matters: the installer and the clock come before the view-models built
// from them, and the deck and the store before the shell and the history. Destruction runs in
// reverse, so those users go first.
struct ViewModels {
    RecordingDeck deck;
    ManualScheduler clock;
    CompressionHistoryStore store;
    std::unique_ptr<ShellModel> shell;
    std::unique_ptr<HistoryViewModel> history;
    AppActions actions;
    InstallationManager installer;
    OnboardingViewModel onboarding{installer, clock.scheduler()};
    InstallerViewModel installation{installer};
    MonitoringViewModel monitoring{{}};
    DropZoneManager dropZone{DropZoneManager::Collaborators{}};
    NotchViewModel notch{NotchViewModel::Collaborators{}, QStringLiteral("/w"),
                         NotchStyle::expanded, std::nullopt};
    CompressViewModel compress;
    SettingsModel settings;

    ViewModels() {
        // Nothing installed is found, and nothing is downloaded.
        installer.setSearchPlaces({});
        ShellModel::Collaborators with;
        with.windows = &deck;
        with.schedule = clock.scheduler();
        with.isRunnerRunning = [] {
            return true;
        };
        with.terminateRunner = [] {
        };
        // A fixed answer, independent of the installer member, whose search places are empty.
        with.areToolsMissing = [] {
            return false;
        };
        with.isTrayIconShown = [] {
            return false;
        };
        shell = std::make_unique<ShellModel>(with);
        store.flush();
        HistoryChange change; // one row, so the list's rows are made too
        // The figures agree with one another: 2 MB less 500 kB is 1.5 MB, and that is 0.75 of 2
        // MB.
        change.appended = {{QStringLiteral("00000000-0000-0000-0000-000000000001"),
                            QStringLiteral("/w/clip.mp4"), QStringLiteral("2 MB"),
                            QStringLiteral("500 kB"), QStringLiteral("1.5 MB"),
                            QStringLiteral("1 second"), 0.75}};
        change.increments.videoCompressed = 1;
        store.apply(change);
        history = std::make_unique<HistoryViewModel>(store);
    }
    // The map holds plain QObject pointers and owns nothing, so this struct must outlive whatever
    // uses them. Note that "installer" names the installation view-model, not the
    // InstallationManager member called installer.
    QVariantMap properties() {
        return {{QStringLiteral("shell"), QVariant::fromValue<QObject*>(shell.get())},
                {QStringLiteral("history"), QVariant::fromValue<QObject*>(history.get())},
                {QStringLiteral("actions"), QVariant::fromValue<QObject*>(&actions)},
                {QStringLiteral("onboarding"), QVariant::fromValue<QObject*>(&onboarding)},
                {QStringLiteral("installer"), QVariant::fromValue<QObject*>(&installation)},
                {QStringLiteral("monitoring"), QVariant::fromValue<QObject*>(&monitoring)},
                {QStringLiteral("compress"), QVariant::fromValue<QObject*>(&compress)},
                {QStringLiteral("dropZone"), QVariant::fromValue<QObject*>(&dropZone)},
                {QStringLiteral("notch"), QVariant::fromValue<QObject*>(&notch)},
                {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)}};
    }
};
