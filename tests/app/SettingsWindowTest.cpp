/*
 * Checks the settings window from its models up to the real QML: the section list, each section's
 * screen in a Qt Quick window, and the version, update, credits and advanced pages. For the QML
 * test the models are built first and handed to the window deck by name, while a message handler
 * gathers warnings in a shared list that must still be empty after the window is gone. The feed is
 * read from a local HTTPS server. The application version and build number belong to the whole
 * process, so tests that change them restore or clear them at the end.
 */
#include "AppTestSupport.h"
#include "app/history/HistoryViewModel.h"
#include "app/settings/SettingsModel.h"
#include "app/settings/VersionText.h"
#include "app/shell/AppActions.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/ShellModel.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"
#include "support/TestHttpsServer.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList g_warnings;
// Qt takes a plain function as its message handler, so the messages are kept in a global. The
// types are compared by name because their numbers do not follow severity: QtInfoMsg is the
// highest of them.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // This comes from the platform plugin the test happens to run on and says nothing about the
    // QML.
    if (message.startsWith(u"This plugin does not support"_s))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

// Besides giving the expected order, these ids form the QML object names "settingsScreen_" + id.
// "general" has to be the section that is current at the start, as the window test relies on it.
const QStringList sectionIds{u"general"_s,    u"advanced"_s,       u"fileManagement"_s,
                             u"appearance"_s, u"monitoring"_s,     u"dropZone"_s,
                             u"credits"_s,    u"softwareUpdate"_s, u"about"_s};

} // namespace

TEST(SettingsWindow, NineSectionsInOrderWithHoverAndSelectionFills) {
    SettingsModel settings;
    QStringList ids;
    QStringList titles;
    for (const QVariant& section : settings.sections()) {
        ids.append(section.toMap().value(u"id"_s).toString());
        titles.append(section.toMap().value(u"title"_s).toString());
        EXPECT_FALSE(section.toMap().value(u"icon"_s).toString().isEmpty());
    }
    EXPECT_EQ(ids, sectionIds);
    EXPECT_EQ(titles, (QStringList{u"General"_s, u"Advanced"_s, u"File Management"_s,
                                   u"Appearance"_s, u"Monitoring"_s, u"Drop Zone"_s, u"Credits"_s,
                                   u"Software Update"_s, u"About"_s}));
    EXPECT_EQ(settings.currentSection(), u"general"_s);

    // Hovered 0.15, otherwise selected 0.2, otherwise nothing.
    EXPECT_EQ(settings.rowFillOpacity(u"general"_s), 0.2);
    EXPECT_EQ(settings.rowFillOpacity(u"about"_s), 0.0);
    settings.setHoveringSection(u"general"_s);
    // This row is both selected and hovered, and hovering wins: 0.15, not 0.2. Once the pointer
    // moves to another row, the selection's 0.2 shows again.
    EXPECT_EQ(settings.rowFillOpacity(u"general"_s), 0.15);
    settings.setHoveringSection(u"about"_s);
    EXPECT_EQ(settings.rowFillOpacity(u"about"_s), 0.15);
    EXPECT_EQ(settings.rowFillOpacity(u"general"_s), 0.2);
    // An id that is not in the list is ignored, so the window cannot end up without a screen.
    settings.setCurrentSection(u"nonsense"_s);
    EXPECT_EQ(settings.currentSection(), u"general"_s);
    settings.setHoveringSection(QString());
    EXPECT_EQ(settings.hoveringSection(), QString());
}

TEST(SettingsWindow, OpensAt640By500AndShowsEverySectionWithoutWarnings) {
    RecordingDeck recording;
    ManualScheduler clock;
    ShellModel::Collaborators with;
    with.windows = &recording;
    with.schedule = clock.scheduler();
    with.isRunnerRunning = [] {
        return false;
    };
    with.terminateRunner = [] {
    };
    with.areToolsMissing = [] {
        return false;
    };
    with.isTrayIconShown = [] {
        return true;
    };
    // The models are declared outside the block that holds the engine, because the QML uses them
    // through plain pointers and they must outlive it.
    ShellModel shell(with);
    CompressionHistoryStore store;
    HistoryViewModel history(store);
    AppActions actions;
    // Stored before the screens are made, so that the drop zone page opens with its custom
    // settings and its custom folder on show and their QML is covered too.
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::custom);
    prefs::dropZoneOutputFolder.write(OutputFolder::custom);
    SettingsModel settings({{true, {}},
                            {},
                            [](const QString&) { return false; },
                            {[] { return true; },
                             [] {
                                 return QString();
                             }},
                            [] {
                            }});

    g_warnings.clear();
    // Installed before the engine exists, so that warnings given while the QML loads are caught as
    // well.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        // The inner block destroys the deck and then the engine while the handler is still in
        // place, so warnings during teardown count too.
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        QuickWindowDeck deck(engine, {{u"shell"_s, QVariant::fromValue<QObject*>(&shell)},
                                      {u"history"_s, QVariant::fromValue<QObject*>(&history)},
                                      {u"actions"_s, QVariant::fromValue<QObject*>(&actions)},
                                      {u"settings"_s, QVariant::fromValue<QObject*>(&settings)}});
        QQuickWindow* window = deck.window(WindowDeck::Window::settings);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->title(), u"Settings"_s);
        EXPECT_EQ(window->width(), 640);
        EXPECT_EQ(window->height(), 500);
        window->show();
        auto* detail = window->findChild<QQuickItem*>(u"settingsDetail"_s);
        ASSERT_TRUE(detail);
        for (const QString& id : sectionIds) {
            QQuickItem* screen = nullptr;
            // childItems() lists the visual children, while findChild() above follows QObject
            // ownership. An item can be in one tree and not in the other.
            for (QQuickItem* child : detail->childItems())
                if (child->objectName() == u"settingsScreen_"_s + id)
                    screen = child;
            ASSERT_TRUE(screen) << id.toStdString();
            // Made when first chosen, shown only while chosen.
            EXPECT_EQ(bool(screen->property("item").value<QQuickItem*>()), id == u"general"_s);
            settings.setCurrentSection(id);
            QCoreApplication::processEvents();
            EXPECT_TRUE(screen->property("item").value<QQuickItem*>()) << id.toStdString();
            EXPECT_TRUE(screen->isVisible()) << id.toStdString();
            // Layout is finished during polish. Waiting for it lets warnings that come from laying
            // out this screen arrive before the next one is chosen.
            EXPECT_TRUE(QQuickTest::qWaitForPolish(window)) << id.toStdString();
        }
        // The drop zone's three tabs.
        settings.setCurrentSection(u"dropZone"_s);
        for (int tab : {1, 2, 0}) {
            settings.dropZone()->setTab(tab);
            EXPECT_TRUE(QQuickTest::qWaitForPolish(window)) << tab;
        }
        window->hide(); // its scene graph is released with the window's surface
        QCoreApplication::processEvents();
    }
    // The scene graph hands its textures back through deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u"\n"_s).toStdString();
}

TEST(SettingsWindow, VersionTextHasTheBuildNumberWhenThereIsOne) {
    EXPECT_EQ(VersionText::format(u"1.4"_s, u"27"_s), u"1.4 (27)"_s);
    EXPECT_EQ(VersionText::format(u"1.4"_s, QString()), u"1.4"_s);
    // A build number alone says nothing to the user, so without a version the whole text is empty.
    EXPECT_EQ(VersionText::format(QString(), u"27"_s), QString());
    VersionText::setBuildNumber(u"unknown"_s); // built outside a git checkout
    EXPECT_EQ(VersionText::buildNumber(), QString());
    VersionText::setBuildNumber(u"812"_s);
    EXPECT_EQ(VersionText::buildNumber(), u"812"_s);
    // The About dialog of the main window shows the About screen's text.
    const QString version = QCoreApplication::applicationVersion();
    // The build number 812 set above is still in force, so version 1.4 reads "1.4 (812)".
    QCoreApplication::setApplicationVersion(u"1.4"_s);
    EXPECT_EQ(AppActions().version(), VersionText::current());
    EXPECT_EQ(AppActions().version(), u"1.4 (812)"_s);
    QCoreApplication::setApplicationVersion(version);
    VersionText::setBuildNumber(QString());
}

TEST(SettingsWindow, CheckForUpdatesSaysPlainlyWhenNoFeedIsSet) {
    SoftwareUpdateSettings screen([] {});
    EXPECT_EQ(screen.feedAddress(), QString());
    screen.checkForUpdates();
    EXPECT_FALSE(screen.checking());
    EXPECT_TRUE(screen.checkMessage().startsWith(u"No update feed is set"_s));

    for (const QString& address :
         {u"http://example.org/feed.json"_s, u"not a url"_s, u"file:///etc/passwd"_s}) {
        // The message is there as soon as checkForUpdates() returns, with no wait for the event
        // loop: an address that is not https is refused at once.
        screen.setFeedAddress(address);
        screen.checkForUpdates();
        EXPECT_EQ(screen.checkMessage(), u"The update feed address must be an https:// address."_s)
            << address.toStdString();
    }
}

TEST(SettingsWindow, CheckForUpdatesReadsTheFeed) {
    TestHttpsServer server;
    ASSERT_TRUE(server.start());
    server.serve(u"/newer.json"_s,
                 R"({"version": "99.0", "build": "5", "url": "https://example.org/get"})");
    server.serve(u"/same.json"_s, R"({"version": "0.0.1"})");
    server.serve(u"/broken.json"_s, "<html>");
    // Lies between the two served versions, 0.0.1 and 99.0. A feed that names an older version
    // than the running one is thus reported as being up to date.
    QCoreApplication::setApplicationVersion(u"0.1.0"_s);
    SoftwareUpdateSettings screen([] {});
    // Without this the client would reject the test server's certificate and each case would end
    // in a connection error.
    screen.check().setSslConfiguration(TestHttpsServer::trustingClientConfiguration());
    struct Case {
        QString path;
        QString message;
        bool download;
    };
    // The messages are compared by their beginning, since a failed request goes on with the
    // reason. /missing.json is never given to the server, which makes it the failing case.
    const Case cases[] = {
        {u"/newer.json"_s, u"Ovalith 99.0 is available."_s, true},
        {u"/same.json"_s, u"You have the latest version of Ovalith."_s, false},
        {u"/broken.json"_s, u"The update feed did not say which version is the latest."_s, false},
        {u"/missing.json"_s, u"Could not check for updates: "_s, false},
    };
    for (const Case& c : cases) {
        screen.setFeedAddress(server.baseUrl() + c.path);
        QSignalSpy done(&screen.check(), &UpdateCheck::finished);
        screen.checkForUpdates();
        // The check only starts here. Its result comes through the event loop, which done.wait()
        // runs, so the screen must say that it is checking until then.
        EXPECT_TRUE(screen.checking());
        ASSERT_TRUE(done.wait(20000)) << c.path.toStdString();
        EXPECT_TRUE(screen.checkMessage().startsWith(c.message))
            << screen.checkMessage().toStdString();
        // One screen serves all cases, so the second one also shows that the link found by the
        // first is cleared.
        EXPECT_EQ(screen.downloadUrl().isValid(), c.download);
    }
    // Same version, newer build.
    QCoreApplication::setApplicationVersion(u"2.0"_s);
    VersionText::setBuildNumber(u"10"_s);
    EXPECT_TRUE(
        UpdateCheck::read(R"({"version": "2.0", "build": 11})", u"2.0"_s, u"10"_s).newerAvailable);
    // The versions are equal, so the build decides: 11 is newer than 10 and 9 is not. Compared as
    // text, "9" would sort after "10" and wrongly count as newer.
    EXPECT_FALSE(
        UpdateCheck::read(R"({"version": "2.0", "build": 9})", u"2.0"_s, u"10"_s).newerAvailable);
    VersionText::setBuildNumber(QString());
    QCoreApplication::setApplicationVersion(QString());
}

TEST(SettingsWindow, ClearCacheRemovesTheToolsAndShowsTheOnboardingAgain) {
    prefs::shouldShowOnboardingV2.write(false);
    int resets = 0;
    // The callback only counts its calls, so the test sees that the screen asks for the removal
    // exactly once and no real tools are touched.
    SoftwareUpdateSettings screen([&] { ++resets; });
    QSignalSpy written(&screen, &SettingsPage::preferencesWritten);
    screen.clearCacheAndResetOnboarding();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(prefs::shouldShowOnboardingV2.read());
    EXPECT_EQ(written.count(), 1);
}

TEST(SettingsWindow, CreditsNameTheProjectsOvalithIsBuiltWith) {
    AboutSettings about;
    QStringList names;
    for (const QVariant& row : about.credits()) {
        names.append(row.toMap().value(u"name"_s).toString());
        EXPECT_TRUE(row.toMap().value(u"address"_s).toString().startsWith(u"https://"_s));
    }
    ASSERT_GE(names.size(), 3);
    // Only the first two places are fixed. The other projects may stand in any order, so they are
    // looked up by name.
    EXPECT_EQ(names.mid(0, 2), (QStringList{u"FFmpeg"_s, u"pngquant"_s}));
    EXPECT_TRUE(names.contains(u"libimagequant"_s));
    EXPECT_TRUE(names.contains(u"GIFLIB"_s));
    EXPECT_TRUE(names.contains(u"Qt"_s));
    EXPECT_TRUE(names.contains(u"libwebp"_s));
    EXPECT_FALSE(names.contains(u"Gifski"_s)); // Ovalith's own encoder takes its place
}

TEST(SettingsWindow, AdvancedScreenShowsItsOwnDefaultAndWritesItsKeys) {
    AdvancedSettings screen;
    // Until the switch is touched this screen shows acceleration on while the runner reads off.
    EXPECT_TRUE(screen.hardwareAcceleration());
    EXPECT_FALSE(prefs::runner::hardwareAccelerationEnabled.read());
    // The screen already shows "on" here, yet the value must be written. A setter that skipped
    // values equal to the one shown would leave the runner reading "off".
    screen.setHardwareAcceleration(true);
    EXPECT_TRUE(prefs::runner::hardwareAccelerationEnabled.read());

    EXPECT_EQ(screen.codecLabels(), (QStringList{u"H.264 (Recommended)"_s, u"H.265/HEVC"_s}));
    screen.setCodecIndex(1);
    EXPECT_EQ(prefs::encodingCodec.read(), Codec::libx265);
    EXPECT_EQ(screen.fpsLabels().size(), 5);
    screen.setFpsIndex(3);
    EXPECT_EQ(prefs::targetVideoFPS.read(), TargetVideoFPS::twentyFour);
    // No choice has the index -1, so the 24 frames per second chosen before must stay.
    screen.setFpsIndex(-1);
    EXPECT_EQ(prefs::targetVideoFPS.read(), TargetVideoFPS::twentyFour);
    EXPECT_EQ(screen.jobsAtOnceLabels().first(), u"Automatic"_s);
    // "Automatic" takes index 0 and sixteen more entries follow, so an index is also the number of
    // jobs: choosing 4 stores 4. The last valid index is 16, and 17 below changes nothing.
    EXPECT_EQ(screen.jobsAtOnceLabels().size(), 17);
    EXPECT_EQ(screen.jobsAtOnceIndex(), 0);
    screen.setJobsAtOnceIndex(4);
    EXPECT_EQ(prefs::maxConcurrentJobs.read(), 4);
    screen.setJobsAtOnceIndex(17);
    EXPECT_EQ(screen.jobsAtOnceIndex(), 4);
    screen.setRetainImageMetadata(true);
    screen.setRetainCreationDate(true);
    EXPECT_TRUE(prefs::retainImageMetadata.read());
    EXPECT_TRUE(prefs::retainCreationDate.read());
}
