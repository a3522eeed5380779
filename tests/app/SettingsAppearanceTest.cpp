/*
 * Tests the appearance screen's confetti switch, panel style and icon choice, together with the
 * lookup that finds the desktop's handler for a URL scheme. DesktopFolders points the XDG
 * variables at the test's own folders and writes desktop entries and association lists there, so
 * the lookup reads real files. The confetti test goes through that same lookup, while the panel
 * and icon tests pass in a function that finds no handler. Results are read back both from the
 * screen and from the stored preferences, so a value that is shown but not saved would be noticed.
 */
#include "app/settings/AppearanceSettings.h"
#include "app/settings/UrlSchemeHandlers.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/TestEnvironment.h"
#include "support/UsageRecorder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The desktop's lookup sees only the test's own folders.
struct DesktopFolders {
    // These initialisers run before the constructor body, so they capture the environment before
    // it is overwritten; the destructor puts the values back.
    QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    QByteArray savedConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    QByteArray savedDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    // The user's data and config folders are not exported below; the tests need the lookup to take
    // these two paths as the user's own.
    QString dataHome = TestEnvironment::root() + u"/data"_s;
    QString configHome = TestEnvironment::root() + u"/config"_s;
    QString systemData = TestEnvironment::path(u"system-data"_s);

    DesktopFolders() {
        QDir().mkpath(dataHome + u"/applications"_s);
        QDir().mkpath(systemData + u"/applications"_s);
        qputenv("XDG_DATA_DIRS", systemData.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", TestEnvironment::path(u"system-config"_s).toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", "TestDesk");
    }
    ~DesktopFolders() {
        qputenv("XDG_DATA_DIRS", savedDataDirs);
        qputenv("XDG_CONFIG_DIRS", savedConfigDirs);
        qputenv("XDG_CURRENT_DESKTOP", savedDesktop);
    }
    // Creates the parent folder from everything before the last slash, then replaces the file's
    // whole content, which the tests use to change an entry already written. A failed ASSERT
    // leaves only this function, not the test that called it.
    static void write(const QString& path, const QByteArray& text) {
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The relative name may contain a subfolder, and the mime text, with its closing semicolon,
    // goes into the MimeType line as given.
    void installEntry(const QString& folder, const QString& relativeName, const QByteArray& mime) {
        write(folder + u"/applications/"_s + relativeName,
              "[Desktop Entry]\nType=Application\nName=Launcher\nExec=launcher %u\nMimeType=" +
                  mime + "\n");
    }
};

} // namespace

TEST(SettingsAppearance, UrlHandlerLookupReadsTheDesktopsAssociations) {
    DesktopFolders desktop;
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"raycast"_s), QString());

    // An installed entry that lists the scheme's type is enough.
    desktop.installEntry(desktop.systemData, u"vendor/raycast.desktop"_s,
                         "x-scheme-handler/raycast;");
    // An entry's id is its path below "applications" with slashes turned into dashes:
    // vendor/raycast.desktop becomes vendor-raycast.desktop.
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"raycast"_s), u"vendor-raycast.desktop"_s);
    // Schemes are matched without regard to case.
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"RAYCAST"_s), u"vendor-raycast.desktop"_s);
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"other"_s), QString());

    // The user's removal hides it; a default naming an entry that is not installed counts for
    // nothing; a default naming an installed one wins.
    DesktopFolders::write(
        desktop.configHome + u"/mimeapps.list"_s,
        "[Removed Associations]\nx-scheme-handler/raycast=vendor-raycast.desktop;\n"
        "[Default Applications]\nx-scheme-handler/raycast=gone.desktop;\n");
    // Nothing is left: the only entry listing the scheme is removed by the user, and gone.desktop
    // does not exist.
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"raycast"_s), QString());

    // This entry lists only text/plain, which shows that a default may name an installed entry
    // that does not claim the scheme itself.
    desktop.installEntry(desktop.dataHome, u"mine.desktop"_s, "text/plain;");
    // The file name starts with XDG_CURRENT_DESKTOP in lower case, so "TestDesk" gives
    // testdesk-mimeapps.list. The general mimeapps.list keeps its removal and its missing default.
    DesktopFolders::write(desktop.configHome + u"/testdesk-mimeapps.list"_s,
                          "[Default Applications]\nx-scheme-handler/raycast=mine.desktop\n");
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"raycast"_s), u"mine.desktop"_s);

    // A hidden entry is not installed as far as the desktop is concerned.
    DesktopFolders::write(desktop.dataHome + u"/applications/mine.desktop"_s,
                          "[Desktop Entry]\nType=Application\nHidden=true\n");
    // With mine.desktop hidden, the lookup does not fall back to the vendor entry, because the
    // user's removal still applies.
    EXPECT_EQ(UrlSchemeHandlers::defaultHandler(u"raycast"_s), QString());
}

TEST(SettingsAppearance, ConfettiStaysOnOnlyWithARegisteredHandler) {
    DesktopFolders desktop;
    FakeDesktop fake;
    fake.install();
    AppearanceSettings screen; // the desktop's own lookup
    screen.setConfettiEnabled(true);
    // Without a handler the switch goes back to off, the stored value is off as well, a note
    // explains it, and no URL is opened.
    EXPECT_FALSE(screen.confettiEnabled());
    EXPECT_FALSE(prefs::confettiEnabled.read());
    EXPECT_FALSE(screen.confettiNote().isEmpty());
    EXPECT_TRUE(fake.log->openedURLs.isEmpty());

    desktop.installEntry(desktop.dataHome, u"com.raycast.Launcher.desktop"_s,
                         "x-scheme-handler/raycast;");
    DesktopFolders::write(
        desktop.configHome + u"/mimeapps.list"_s,
        "[Default Applications]\nx-scheme-handler/raycast=com.raycast.Launcher.desktop;\n");
    screen.setConfettiEnabled(true);
    EXPECT_TRUE(screen.confettiEnabled());
    EXPECT_TRUE(screen.confettiNote().isEmpty());
    // Switching on with a handler present opens the confetti URL once; the refused attempt before
    // it added nothing to the log.
    EXPECT_EQ(fake.log->openedURLs, QList<QUrl>{QUrl(u"raycast://confetti"_s)});

    screen.setConfettiEnabled(false);
    EXPECT_FALSE(prefs::confettiEnabled.read());
    // Switching off opens no URL, so the count stays at one.
    EXPECT_EQ(fake.log->openedURLs.size(), 1);
}

TEST(SettingsAppearance, PanelStyleChangesAskForAPreview) {
    AppearanceSettings screen([](const QString&) { return false; });
    EXPECT_EQ(screen.panelStyleLabels(), (QStringList{u"None"_s, u"Compact"_s, u"Expanded"_s}));
    EXPECT_EQ(screen.panelStyleIndex(), 2); // expanded by default
    QSignalSpy previews(&screen, &AppearanceSettings::previewPanelRequested);
    screen.setPanelStyleIndex(1);
    screen.setPanelStyleIndex(1); // no change, no preview
    screen.setPanelStyleIndex(0);
    screen.setPanelStyleIndex(2);
    screen.setPanelStyleIndex(5);
    // Five calls give three previews: the repeated 1 changes nothing, and 5 lies beyond the three
    // labels and is ignored.
    ASSERT_EQ(previews.count(), 3);
    EXPECT_EQ(previews.at(0), (QVariantList{u"compact"_s, 3000}));
    EXPECT_EQ(previews.at(1), (QVariantList{u"none"_s, 3000})); // closes, shows nothing
    EXPECT_EQ(previews.at(2), (QVariantList{u"expanded"_s, 3000}));
    // The rejected index 5 has not disturbed the style stored by the call before it.
    EXPECT_EQ(prefs::notchStyle.read(), NotchStyle::expanded);
}

TEST(SettingsAppearance, IconChoicesAreTheOnesWithArtwork) {
    auto recorder = UsageRecorder::install();
    AppearanceSettings screen([](const QString&) { return false; });
    QStringList names;
    QStringList labels;
    // Each icon is a map; its "name" is what gets stored and its "label" is what the user reads.
    for (const QVariant& icon : screen.icons()) {
        names.append(icon.toMap().value(u"name"_s).toString());
        labels.append(icon.toMap().value(u"label"_s).toString());
    }
    EXPECT_EQ(names, (QStringList{u"AppIcon"_s, u"OvalithBlue"_s, u"Ovalith-sorrel-light"_s,
                                  u"Ovalith-sorrel-dark"_s, u"Ovalith-Brisk"_s}));
    EXPECT_EQ(labels, (QStringList{u"Original"_s, u"Blue"_s, u"Sorrel Light"_s, u"Sorrel Dark"_s,
                                   u"Brisk"_s}));
    EXPECT_EQ(screen.selectedIcon(), u"AppIcon"_s);

    screen.chooseIcon(u"OvalithBlue"_s);
    EXPECT_EQ(prefs::selectedAppIconName.read(), u"OvalithBlue"_s);
    // One choice sends exactly one usage signal, which carries the icon's stored name and not its
    // label.
    ASSERT_EQ(recorder->signalsSent().size(), 1);
    EXPECT_EQ(recorder->signalsSent().at(0).name, u"compress.dockIcon.change"_s);
    EXPECT_EQ(recorder->signalsSent().at(0).parameters.value(u"iconName"_s), u"OvalithBlue"_s);

    screen.chooseIcon(u"NoSuchArtwork"_s);
    // An unknown name is neither stored nor reported, so the earlier choice and the signal count
    // both stand.
    EXPECT_EQ(prefs::selectedAppIconName.read(), u"OvalithBlue"_s);
    EXPECT_EQ(recorder->signalsSent().size(), 1);
}
