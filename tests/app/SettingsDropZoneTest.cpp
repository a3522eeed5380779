/*
 * Drives the drop zone settings screen and checks it against the stored preferences. The screen
 * meets its surroundings through callbacks: whether the session can have a drop zone, the reason
 * if it cannot, and a folder panel. The panel callback only puts its answer function in a shared
 * list, and the test later plays the user through answer(), so the screen can be examined while a
 * panel is still open.
 */
#include "app/settings/DropZoneSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The folder panel's open requests, answered by the test.
QList<std::function<void(const QString&)>> g_folderPanels;

DropZoneSettings::Collaborators session(bool available) {
    return {[available] { return available; },
            [] { return u"The drop zone needs an X11 session."_s; },
            [](std::function<void(const QString&)> answer) {
                g_folderPanels.append(std::move(answer));
            }};
}

// The open panel closes with `folder` (empty: cancelled).
void answer(const QString& folder) {
    // In a helper, ASSERT leaves only the helper, not the test that called it. The oldest panel is
    // answered first, and it is off the list before its function runs.
    ASSERT_FALSE(g_folderPanels.isEmpty());
    g_folderPanels.takeFirst()(folder);
}
} // namespace

TEST(SettingsDropZone, WhatTheScreenShowsFollowsSessionSwitchAndSettingsType) {
    struct Case {
        bool available;
        std::optional<bool> stored; // "dropZoneEnabled"; nothing: never written (on)
        DropZoneCompressSettingsType type;
        bool enabled, settingsType, custom;
    };
    using T = DropZoneCompressSettingsType;
    const Case cases[] = {
        {true, std::nullopt, T::same, true, true, false},
        {true, true, T::custom, true, true, true},
        {true, false, T::custom, false, false, false}, // disabled: only the switch
        {false, true, T::custom, false, false, false}, // no X11: off whatever is stored
        {false, std::nullopt, T::same, false, false, false},
    };
    for (const Case& c : cases) {
        // Removes what the case before stored, so that a case with nothing stored really meets the
        // default.
        PreferenceStore::remove(u"dropZoneEnabled"_s);
        if (c.stored)
            prefs::dropZoneEnabled.write(*c.stored);
        prefs::dropZoneCompressionSettingsType.write(c.type);
        DropZoneSettings screen(session(c.available));
        EXPECT_EQ(screen.available(), c.available);
        // The callback returns its text in either session, so it is the screen that must hold the
        // reason back when the drop zone is available.
        EXPECT_EQ(screen.unavailableReason().isEmpty(), c.available);
        EXPECT_EQ(screen.enabled(), c.enabled);
        EXPECT_EQ(screen.showsSettingsType(), c.settingsType);
        EXPECT_EQ(screen.showsCustomSettings(), c.custom);
        EXPECT_FALSE(screen.showsCustomFolder());
    }
}

TEST(SettingsDropZone, TheSwitchCannotBeTurnedOnWithoutX11) {
    // The switch counts as on when nothing is stored. Storing false first makes sure that the read
    // below tells whether setEnabled(true) wrote anything.
    prefs::dropZoneEnabled.write(false);
    DropZoneSettings screen(session(false));
    screen.setEnabled(true);
    EXPECT_FALSE(prefs::dropZoneEnabled.read());
    EXPECT_FALSE(screen.enabled());

    DropZoneSettings x11(session(true));
    x11.setEnabled(true);
    EXPECT_TRUE(prefs::dropZoneEnabled.read());
    EXPECT_TRUE(x11.enabled());
}

TEST(SettingsDropZone, CustomOptionsWriteTheDropZoneKeys) {
    DropZoneSettings screen(session(true));
    EXPECT_EQ(screen.settingsType()->choices(),
              (QStringList{u"Last used settings"_s, u"Custom"_s}));
    screen.settingsType()->setIndex(1);
    EXPECT_TRUE(screen.showsCustomSettings());
    EXPECT_EQ(screen.tab(), DropZoneSettings::video);
    screen.setTab(DropZoneSettings::gif);
    EXPECT_EQ(screen.tab(), DropZoneSettings::gif);
    // There is no tab 9: the setter ignores it and the GIF tab stays.
    screen.setTab(9);
    EXPECT_EQ(screen.tab(), DropZoneSettings::gif);

    EXPECT_EQ(screen.videoQuality()->choices(),
              (QStringList{u"Highest"_s, u"High"_s, u"Good"_s, u"Medium"_s, u"Acceptable"_s}));
    EXPECT_EQ(screen.videoFormat()->choices(),
              (QStringList{u"Same as input"_s, u"MP4"_s, u"WebM"_s}));
    EXPECT_EQ(screen.videoQuality()->index(), 2); // good
    // Each index is a position in the menu, so 4 is the last of the five qualities, "Acceptable".
    // The preferences are read directly below, which shows that every choice is written as it is
    // made, without a separate save step.
    screen.videoQuality()->setIndex(4);
    screen.videoDimension()->setIndex(2);
    screen.videoFormat()->setIndex(2);
    // With three formats, 2 is the last valid index. Index 3 has to leave the WebM of the line
    // before in place.
    screen.videoFormat()->setIndex(3); // GIF is not offered
    screen.setRemoveAudio(false);
    screen.imageQuality()->setIndex(0);
    screen.imageFormat()->setIndex(3);
    screen.imageDimension()->setIndex(1);
    screen.gifQuality()->setIndex(0);
    screen.gifDimension()->setIndex(3);
    screen.setRemoveInputFile(true);
    EXPECT_EQ(prefs::dropZoneVideoQuality.read(), VideoQuality(VideoQuality::Kind::acceptable));
    EXPECT_EQ(prefs::dropZoneVideoDimension.read(), VideoDimension::fullHD);
    EXPECT_EQ(prefs::dropZoneVideoFormat.read(), VideoFormat::webm);
    EXPECT_FALSE(prefs::dropZoneRemoveAudio.read());
    EXPECT_EQ(prefs::dropZoneImageQuality.read(), ImageQuality::highest);
    EXPECT_EQ(prefs::dropZoneImageFormat.read(), ImageFormat::webp);
    EXPECT_EQ(prefs::dropZoneImageDimension.read(), ImageDimension::threeQuarters);
    EXPECT_EQ(prefs::dropZoneGifQuality.read(), VideoQuality(VideoQuality::Kind::highest));
    EXPECT_EQ(prefs::dropZoneGifDimension.read(), GifDimension::oneQuarter);
    EXPECT_TRUE(prefs::dropZoneRemoveFileAfterCompression.read());
}

TEST(SettingsDropZone, OutputFolderChooserKeepsThePreviousPathWhenCancelled) {
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::custom);
    DropZoneSettings screen(session(true));
    // The list belongs to the whole file and outlives a test, so a panel left over from another
    // test would spoil the count below.
    g_folderPanels.clear();
    screen.outputFolder()->setIndex(1);
    EXPECT_TRUE(screen.folderChooserShown());
    EXPECT_EQ(g_folderPanels.size(), 1);
    EXPECT_EQ(prefs::dropZoneOutputFolder.read(), OutputFolder::custom);
    // Cancelling does not undo the choice: "custom" was stored as soon as the menu changed. Custom
    // with an empty path is therefore a state the screen has to cope with.
    answer(QString());
    EXPECT_FALSE(screen.folderChooserShown());
    EXPECT_EQ(prefs::dropZoneOutputFolder.read(), OutputFolder::custom);
    EXPECT_EQ(prefs::dropZoneCustomOutputFolder.read(), QString());
    EXPECT_TRUE(screen.showsCustomFolder());

    const QString chosen = QDir::homePath() + u"/Pictures/small"_s;
    screen.changeFolder();
    answer(chosen);
    EXPECT_EQ(prefs::dropZoneCustomOutputFolder.read(), chosen);
    // Emptied so that the next check can pass only if the URL answer is stored, and not because
    // the path is still there from the answer before.
    prefs::dropZoneCustomOutputFolder.write(QString());
    screen.changeFolder();
    answer(QUrl::fromLocalFile(chosen).toString()); // a panel that answers with a URL
    EXPECT_EQ(prefs::dropZoneCustomOutputFolder.read(), chosen);
    EXPECT_EQ(screen.customFolderText(), u"~/Pictures/small"_s);

    screen.changeFolder();
    answer(QString());
    EXPECT_EQ(prefs::dropZoneCustomOutputFolder.read(), chosen);

    prefs::dropZoneCustomOutputFolder.write(u"/srv/out"_s);
    EXPECT_EQ(screen.customFolderText(), u"/srv/out"_s);
    // With a home of /home/me this is /home/meish/x, which begins with the same characters but
    // lies outside the home folder. It must not be shortened to "~ish/x".
    prefs::dropZoneCustomOutputFolder.write(QDir::homePath() + u"ish/x"_s);
    EXPECT_EQ(screen.customFolderText(), QDir::homePath() + u"ish/x"_s);

    screen.outputFolder()->setIndex(0);
    EXPECT_FALSE(screen.folderChooserShown());
    EXPECT_TRUE(g_folderPanels.isEmpty()); // "Same as input" asks for nothing
    EXPECT_FALSE(screen.showsCustomFolder());
}
