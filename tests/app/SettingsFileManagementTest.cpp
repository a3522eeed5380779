/*
 * Checks the file management screen: the thumbnail limit, the one-time warning about removing
 * inputs, the output name format with its examples, and the drop behaviour menu. Typed text is
 * held by the screen as a pending value and reaches the preferences only through a submit or
 * update call, while switches and menus write at once. The screen takes its clock as a function,
 * and a fixed one is passed here so that names containing a date or time can be compared exactly.
 */
#include "app/settings/FileManagementSettings.h"
#include "settings/Preferences.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// 2026-03-04 05:06:07 local time.
QDateTime fixedNow() {
    // Built from local date and time, so the formatted text is the same in every time zone. The
    // seconds since the epoch are not, which is why the test of the name formats computes its
    // timestamp.
    return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
}
} // namespace

TEST(SettingsFileManagement, ThumbnailLimitTakesOnlyPositiveDecimalIntegers) {
    struct Case {
        QString typed;
        bool stored;
        qint64 limit; // stored afterwards
    };
    // A refused text leaves the key unwritten, so reading it gives the default of 50. Spaces are
    // not trimmed, hexadecimal is not understood, and 99999999999 is beyond a 32-bit integer,
    // whose largest value is 2147483647. A leading plus is accepted: "+30" stores 30.
    const Case cases[] = {
        {u"0"_s, false, 50},           {u"-5"_s, false, 50},
        {u"12abc"_s, false, 50},       {u""_s, false, 50},
        {u"+"_s, false, 50},           {u" 7"_s, false, 50},
        {u"99999999999"_s, false, 50}, {u"0x10"_s, false, 50},
        {u"+30"_s, true, 30},          {u"75"_s, true, 75},
    };
    for (const Case& c : cases) {
        PreferenceStore::remove(u"thumbnailPreviewLimit"_s);
        FileManagementSettings screen(&fixedNow);
        // The default the file grid uses, shown as it is.
        EXPECT_EQ(screen.thumbnailLimitText(), u"50"_s);
        screen.setThumbnailLimitText(c.typed);
        EXPECT_EQ(screen.submitThumbnailLimit(), c.stored) << c.typed.toStdString();
        EXPECT_EQ(screen.invalidLimitShown(), !c.stored) << c.typed.toStdString();
        EXPECT_EQ(prefs::thumbnailPreviewLimit.read(), c.limit) << c.typed.toStdString();
        // Reading alone cannot tell a key that was never written from one that holds 50, so this
        // is checked separately.
        EXPECT_EQ(prefs::thumbnailPreviewLimit.isStored(), c.stored);
        EXPECT_EQ(screen.thumbnailLimitText(), c.typed); // the field keeps what was typed
        screen.dismissInvalidLimit();
        EXPECT_FALSE(screen.invalidLimitShown());
        // Leaving the field afterwards, the text unchanged, does not bring the alert back;
        // an edit does.
        EXPECT_EQ(screen.submitThumbnailLimit(), c.stored);
        EXPECT_FALSE(screen.invalidLimitShown()) << c.typed.toStdString();
        // The added letter makes even the valid texts invalid, "75" becoming "75x", so the alert
        // is due in every case.
        screen.setThumbnailLimitText(c.typed + u"x"_s);
        EXPECT_FALSE(screen.submitThumbnailLimit());
        EXPECT_TRUE(screen.invalidLimitShown());
        screen.dismissInvalidLimit();
    }
    // The main window's file grid reads the same key with the same default.
    PreferenceStore::remove(u"thumbnailPreviewLimit"_s);
    EXPECT_EQ(prefs::thumbnailPreviewLimit.read(), 50);
}

TEST(SettingsFileManagement, RemoveWarningIsShownOnceEver) {
    FileManagementSettings screen(&fixedNow);
    QSignalSpy written(&screen, &SettingsPage::preferencesWritten);
    screen.setRemoveFileAfterCompress(true);
    EXPECT_TRUE(screen.removeWarningShown());
    // Checked before the warning is dismissed: it is used up by being shown, not by being closed.
    EXPECT_FALSE(prefs::shouldShowRemoveFileWarning.read());
    EXPECT_TRUE(prefs::removeFileAfterCompress.read()); // the switch stays on
    // Two keys have changed by now, the switch and the warning's flag, but listeners are told
    // once.
    EXPECT_EQ(written.count(), 1);
    screen.dismissRemoveWarning();

    screen.setRemoveFileAfterCompress(false);
    screen.setRemoveFileAfterCompress(true);
    EXPECT_FALSE(screen.removeWarningShown());
    EXPECT_TRUE(prefs::removeFileAfterCompress.read());

    // Another screen, another day: still nothing.
    FileManagementSettings later(&fixedNow);
    // The stored switch is still on, so it is turned off first to make turning it on a real
    // change.
    later.setRemoveFileAfterCompress(false);
    later.setRemoveFileAfterCompress(true);
    EXPECT_FALSE(later.removeWarningShown());
}

TEST(SettingsFileManagement, NameFormatExamplesFollowThePendingFormat) {
    const QDateTime now = fixedNow();
    const QString stamp = QString::number(now.toSecsSinceEpoch());
    struct Case {
        QString format;
        QString first;
        QString second;
    };
    // In the first example the extension changes, so an empty format still gives a new name,
    // input1.mp4. In the second it does not, and the result would be input2.mov, the input itself,
    // so "_compressed" is added. A variable that is not known stays in the name as typed.
    const Case cases[] = {
        {u""_s, u"Example: input1.mov → input1.mp4"_s,
         u"Example: input2.mov → input2_compressed.mov"_s},
        {u"_small"_s, u"Example: input1.mov → input1_small.mp4"_s,
         u"Example: input2.mov → input2_small.mov"_s},
        {u"-{date}"_s, u"Example: input1.mov → input1-2026-03-04.mp4"_s,
         u"Example: input2.mov → input2-2026-03-04.mov"_s},
        {u"_{time}"_s, u"Example: input1.mov → input1_050607.mp4"_s,
         u"Example: input2.mov → input2_050607.mov"_s},
        {u" {datetime}"_s, u"Example: input1.mov → input1 2026-03-04T050607.mp4"_s,
         u"Example: input2.mov → input2 2026-03-04T050607.mov"_s},
        {u"_{timestamp}"_s, u"Example: input1.mov → input1_"_s + stamp + u".mp4"_s,
         u"Example: input2.mov → input2_"_s + stamp + u".mov"_s},
        {u"{unknown}"_s, u"Example: input1.mov → input1{unknown}.mp4"_s,
         u"Example: input2.mov → input2{unknown}.mov"_s},
    };
    FileManagementSettings screen(&fixedNow);
    // The empty field says what the empty format does: nothing is added to the name.
    EXPECT_EQ(screen.formatPlaceholder(), u"None: the input's name"_s);
    for (const Case& c : cases) {
        // Nothing is stored in this loop: the examples follow the text while it is being typed.
        screen.setPendingFormat(c.format);
        EXPECT_EQ(screen.firstExample(), c.first);
        EXPECT_EQ(screen.secondExample(), c.second);
    }
    EXPECT_EQ(screen.variablesText(),
              u"Available variables:\n{timestamp} - Current unix timestamp\n{datetime} - Current "
              "date and time in \"yyyy-MM-dd'T'HHmmss\" format\n{date} - Current date in "
              "\"yyyy-MM-dd\" format\n{time} - Current time in \"HHmmss\" format"_s);
}

TEST(SettingsFileManagement, UpdateStoresThePendingFormatUnchangedAndOnlyWhenItDiffers) {
    FileManagementSettings screen(&fixedNow);
    // With nothing stored, the pending text equals the stored one, so there is nothing to update.
    EXPECT_EQ(screen.pendingFormat(), QString());
    EXPECT_FALSE(screen.canUpdateFormat());
    screen.setPendingFormat(u"  {date} odd "_s);
    EXPECT_TRUE(screen.canUpdateFormat());
    screen.updateFormat();
    EXPECT_EQ(prefs::outputFileNameFormat.read(), u"  {date} odd "_s); // no validation, no trim
    EXPECT_FALSE(screen.canUpdateFormat());

    // Emptying it restores the default naming.
    screen.setPendingFormat(QString());
    screen.updateFormat();
    EXPECT_EQ(prefs::outputFileNameFormat.read(), QString());

    // Shown again, the field starts from the stored value.
    prefs::outputFileNameFormat.write(u"_x"_s);
    // The preference was written past the screen, which now holds different text. load() must drop
    // that text and take the stored value.
    screen.setPendingFormat(u"typed but not stored"_s);
    screen.load();
    EXPECT_EQ(screen.pendingFormat(), u"_x"_s);
}

TEST(SettingsFileManagement, DropBehaviourMenuIsReplaceThenAppend) {
    FileManagementSettings screen(&fixedNow);
    EXPECT_EQ(screen.dropBehaviorLabels(),
              (QStringList{u"Replace current files"_s, u"Append new files"_s}));
    EXPECT_EQ(screen.dropBehaviorIndex(), 0);
    screen.setDropBehaviorIndex(1);
    EXPECT_EQ(prefs::onDropBehavior.read(), OnDropBehavior::append);
    // Only 0 and 1 are choices, so the stored "append" must survive.
    screen.setDropBehaviorIndex(7); // not a choice
    EXPECT_EQ(prefs::onDropBehavior.read(), OnDropBehavior::append);
}
