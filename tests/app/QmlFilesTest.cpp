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

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_messages;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform cannot raise windows; that says nothing about the QML.
    if (message.startsWith(u"This plugin does not support"_s))
        return;
    // Recorded messages are not passed on to the previous handler, so they show up only in the
    // text of the final expectation.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages.append(message);
}

// Every message Qt reports while it is alive (warnings and worse) is a failure.
struct MessageCollector {
    QtMessageHandler previous;
    MessageCollector() {
        // The list outlives each collector, so messages left by an earlier test must go before the
        // handler is installed.
        g_messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    ~MessageCollector() { qInstallMessageHandler(previous); }
};

// Members are built in this order and destroyed in reverse. The clock and the installer must stay
// ahead of the view models constructed from them, and the store and the recording deck ahead of
// the history and shell pointers that use them.
struct ViewModels {
    RecordingDeck deck;
    ManualScheduler clock;
    CompressionHistoryStore store;
    // The shell and the history are pointers because they can only be made in the constructor
    // body, once the collaborators and the store's row are ready.
    std::unique_ptr<ShellModel> shell;
    std::unique_ptr<HistoryViewModel> history;
    AppActions actions;
    InstallationManager installer;
    OnboardingViewModel onboarding{installer, clock.scheduler()};
    InstallerViewModel installation{installer};
    MonitoringViewModel monitoring{{}};
    DropZoneManager dropZone{DropZoneManager::Collaborators{}};
    NotchViewModel notch{NotchViewModel::Collaborators{}, u"/w"_s, NotchStyle::expanded,
                         std::nullopt};
    CompressViewModel compress;
    SettingsModel settings;

    ViewModels() {
        // Nothing installed is found, and nothing is downloaded.
        installer.setSearchPlaces({});
        ShellModel::Collaborators with;
        with.windows = &deck;
        with.schedule = clock.scheduler();
        // A running runner is what makes closing the main window ask first; the second test
        // depends on this answer.
        with.isRunnerRunning = [] {
            return true;
        };
        with.terminateRunner = [] {
        };
        with.areToolsMissing = [] {
            return false;
        };
        with.isTrayIconShown = [] {
            return false;
        };
        shell = std::make_unique<ShellModel>(with);
        store.flush();
        HistoryChange change; // one row, so the list's rows are made too
        // The figures agree with each other: 2 MB less 500 kB is 1.5 MB saved, which is 0.75 of
        // the input.
        change.appended = {{u"00000000-0000-0000-0000-000000000001"_s, u"/w/clip.mp4"_s, u"2 MB"_s,
                            u"500 kB"_s, u"1.5 MB"_s, u"1 second"_s, 0.75}};
        change.increments.videoCompressed = 1;
        store.apply(change);
        history = std::make_unique<HistoryViewModel>(store);
    }
    // Each pointer is stored as a plain QObject*, keyed by the name under which it is handed to
    // the QML. The map owns nothing, so it must not be used after this object is gone.
    QVariantMap properties() {
        return {{u"shell"_s, QVariant::fromValue<QObject*>(shell.get())},
                {u"history"_s, QVariant::fromValue<QObject*>(history.get())},
                {u"actions"_s, QVariant::fromValue<QObject*>(&actions)},
                {u"onboarding"_s, QVariant::fromValue<QObject*>(&onboarding)},
                {u"installer"_s, QVariant::fromValue<QObject*>(&installation)},
                {u"monitoring"_s, QVariant::fromValue<QObject*>(&monitoring)},
                {u"compress"_s, QVariant::fromValue<QObject*>(&compress)},
                {u"dropZone"_s, QVariant::fromValue<QObject*>(&dropZone)},
                {u"notch"_s, QVariant::fromValue<QObject*>(&notch)},
                {u"settings"_s, QVariant::fromValue<QObject*>(&settings)}};
    }
};

} // namespace

TEST(QmlFiles, EveryFileLoadsWithoutASingleWarning) {
    ViewModels models;
    MessageCollector messages;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QStringList files;
    QDirIterator it(u":/Ovalith"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Directory iteration has no promised order; sorting makes the files load in the same order on
    // each run.
    files.sort();
    // Without a lower bound, an empty resource tree would skip the loop and let the test pass.
    ASSERT_GE(files.size(), 8) << files.join(u", "_s).toStdString();
    for (const QString& file : std::as_const(files)) {
        // The iterator yields resource paths such as ":/Ovalith/X.qml"; putting "qrc" in front
        // gives the URL form "qrc:/Ovalith/X.qml" that the component needs.
        QQmlComponent component(&engine, QUrl(u"qrc"_s + file));
        std::unique_ptr<QObject> object(
            createWithViewModels(engine, component, models.properties()));
        EXPECT_TRUE(object) << file.toStdString() << ": " << component.errorString().toStdString();
        // Only files whose root is a window are shown and need a title; for the others, being
        // created without a warning is enough.
        if (auto* window = qobject_cast<QQuickWindow*>(object.get())) {
            window->show();
            EXPECT_FALSE(window->title().isEmpty()) << file.toStdString();
            QTest::qWait(1); // let it lay out and draw once
        }
    }
    // By now every created object has been destroyed too, so warnings raised while they were torn
    // down also count.
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u"\n"_s).toStdString();
}

TEST(QmlFiles, WindowsHaveTheirTitlesAndTheMainWindowFollowsTheShell) {
    ViewModels models;
    MessageCollector messages;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QuickWindowDeck deck(engine, models.properties());
    // Replaces the recording deck given at construction, so that the shell now acts on real
    // windows.
    models.shell->setWindows(&deck);

    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->title(), u"Ovalith"_s);
    EXPECT_EQ(deck.window(WindowDeck::Window::history)->title(), u"Compression history"_s);
    EXPECT_EQ(deck.window(WindowDeck::Window::settings)->title(), u"Settings"_s);

    deck.showWindow(WindowDeck::Window::main);
    EXPECT_TRUE(deck.anyWindowVisible());
    deck.setPinned(true);
    EXPECT_TRUE(main->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(
        deck.window(WindowDeck::Window::history)->flags().testFlag(Qt::WindowStaysOnTopHint));
    deck.setTaskbarEntry(false);
    // Qt::Tool includes the bit of Qt::Window, so the whole type is compared under the mask
    // instead of testing one flag. The mask also leaves out the stay-on-top hint, which is still
    // set here.
    EXPECT_EQ(main->flags() & Qt::WindowType_Mask, Qt::Tool);
    deck.setTaskbarEntry(true);
    EXPECT_EQ(main->flags() & Qt::WindowType_Mask, Qt::Window);

    // During a run (the collaborators say so) closing asks; "Close anyway" closes.
    main->close();
    // The close request was refused: the window stays up and the shell raises its alert. Only the
    // answer below lets the window go.
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(models.shell->closeAlertShown());
    models.shell->answerCloseAlert(true);
    EXPECT_FALSE(main->isVisible());
    deck.hideAll();
    EXPECT_FALSE(deck.anyWindowVisible());
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u"\n"_s).toStdString();
}
