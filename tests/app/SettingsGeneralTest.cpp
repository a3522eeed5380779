/*
 * Drives GeneralSettings as its settings screen would: a setter is called, then the result is
 * checked both on the screen object and in the place the choice really lives, such as the
 * autostart file, the preference store or the usage sink. The first constructor value says whether
 * global shortcuts are available, and the second is a callback run when the taskbar choice
 * changes. Shortcut recording is a small state machine: startRecording() names a recorder,
 * recordKey() feeds it keys, and its return value tells whether the key was consumed. The
 * expectations rely on a store and config folder that start out empty.
 */
#include "app/settings/GeneralSettings.h"
#include "app/settings/LoginItem.h"
#include "app/settings/UsageConsent.h"
#include "app/shell/GlobalShortcuts.h"
#include "platform/ApplicationId.h"
#include "settings/Preferences.h"
#include "support/TestEnvironment.h"
#include "support/UsageRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A missing key becomes an invalid QVariant and so an empty string. That makes a comparison with
// expected text fail cleanly, but it cannot tell an absent key from an empty stored value; where
// that matters the tests ask PreferenceStore directly.
QString storedShortcut(const char* key) {
    return PreferenceStore::value(QString::fromLatin1(key)).value_or(QVariant()).toString();
}
} // namespace

TEST(SettingsGeneral, LaunchAtLoginIsTheAutostartEntryInTheConfigFolder) {
    const QString entry =
        TestEnvironment::root() + u"/config/autostart/"_s + applicationId() + u".desktop"_s;
    EXPECT_EQ(LoginItem::entryPath(), entry); // XDG_CONFIG_HOME is the test's own folder
    GeneralSettings screen({});
    EXPECT_FALSE(screen.launchAtLogin());

    screen.setLaunchAtLogin(true);
    EXPECT_TRUE(screen.launchAtLogin());
    EXPECT_TRUE(screen.launchAtLoginError().isEmpty());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(u"[Desktop Entry]\nType=Application\n"_s)) << text.toStdString();
    // The line breaks on both sides pin the whole line, so extra arguments after the program path
    // would fail. The path goes through the same quoting function because the test program may
    // itself lie in a folder with spaces; the quoting has its own test below.
    EXPECT_TRUE(text.contains(
        u"\nExec="_s + LoginItem::quotedExecArgument(QCoreApplication::applicationFilePath()) +
        u'\n'))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nIcon="_s + applicationId() + u'\n'));
    // The same QFile object is opened for writing further down, and open() fails on a file that is
    // still open.
    file.close();

    // The desktop's own settings may hide the entry instead of removing it.
    QFile::remove(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has an Exec line, yet Hidden=true must count as off. Checking for the
    // file alone would therefore give the wrong answer.
    file.write("[Desktop Entry]\nType=Application\nExec=ovalith\nHidden=true\n");
    file.close();
    // No refresh() comes before this, so the value set earlier through the same screen must not
    // simply be remembered.
    EXPECT_FALSE(screen.launchAtLogin());

    // Switching on has to replace the hidden entry, not merely notice that a file is already
    // there.
    screen.setLaunchAtLogin(true);
    EXPECT_TRUE(screen.launchAtLogin());
    screen.setLaunchAtLogin(false);
    // Off means the file is gone, not that it is rewritten with Hidden=true.
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(screen.launchAtLogin());
    screen.setLaunchAtLogin(false); // already off: nothing to do, no error
    EXPECT_TRUE(screen.launchAtLoginError().isEmpty());
}

TEST(SettingsGeneral, LaunchAtLoginThatCannotBeWrittenSaysWhy) {
    // A file where the autostart folder should be.
    QFile blocker(TestEnvironment::root() + u"/config/autostart"_s);
    // With a plain file at this path no folder of that name can be made. Unlike removed write
    // permission, this also stops a test run as root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GeneralSettings screen({});
    screen.setLaunchAtLogin(true);
    // The switch shows what is on disk, not what was asked for, so after a failed write it stays
    // off and the error text carries the reason.
    EXPECT_FALSE(screen.launchAtLogin());
    EXPECT_FALSE(screen.launchAtLoginError().isEmpty());
}

// Two layers of escaping meet in an Exec value: quoting puts a backslash before a dollar sign,
// quote or backslash, and the string rules of desktop entries then double every backslash. One
// backslash in a path thus becomes two and then four. A percent sign starts a field code, so it is
// doubled, which needs no quotes; a space needs the quotes but no backslash.
TEST(SettingsGeneral, ExecArgumentsAreQuotedAsDesktopEntriesAsk) {
    const std::pair<QString, QString> cases[] = {
        {u"/usr/bin/ovalith"_s, u"/usr/bin/ovalith"_s},
        {u"/opt/My Apps/ovalith"_s, uR"("/opt/My Apps/ovalith")"_s},
        {u"/opt/100%/ovalith"_s, u"/opt/100%%/ovalith"_s},
        {u"/opt/$HOME/a\"b"_s, uR"("/opt/\\$HOME/a\\"b")"_s},
        {uR"(/opt/back\slash)"_s, uR"("/opt/back\\\\slash")"_s},
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(LoginItem::quotedExecArgument(argument), quoted) << argument.toStdString();
}

TEST(SettingsGeneral, SwitchesWriteTheirKeysAndTellTheOpenWindows) {
    // Declared before the screen because the callback holds a reference to it.
    int taskbarApplied = 0;
    GeneralSettings screen({true, [&] {
                                ++taskbarApplied;
                            }});
    QSignalSpy written(&screen, &SettingsPage::preferencesWritten);
    // Defaults of a fresh store.
    EXPECT_FALSE(screen.notifyWhenFinish());
    EXPECT_TRUE(screen.showDockIcon());
    EXPECT_TRUE(screen.showMenuBarIcon());
    EXPECT_TRUE(screen.showMainWindowAtLaunch());
    EXPECT_FALSE(screen.pinMainWindowOnTop());
    EXPECT_TRUE(screen.shareAnonymousAnalytics());

    // Each value is the opposite of the default checked above, so a setter that stored nothing
    // would show up in the reads below.
    screen.setNotifyWhenFinish(true);
    screen.setShowDockIcon(false);
    screen.setShowMenuBarIcon(false);
    screen.setShowMainWindowAtLaunch(false);
    screen.setPinMainWindowOnTop(true);
    // Read through the preferences and not the screen's getters, which proves that the values
    // reached the store.
    EXPECT_TRUE(prefs::notifyWhenFinish.read());
    EXPECT_FALSE(prefs::showDockIcon.read());
    EXPECT_FALSE(prefs::showMenuBarIcon.read());
    EXPECT_FALSE(prefs::showMainWindowAtLaunch.read());
    EXPECT_TRUE(prefs::pinMainWindowOnTop.read());
    // Of the five setters just one runs the taskbar callback, while each of them announces a
    // written preference.
    EXPECT_EQ(taskbarApplied, 1);
    EXPECT_EQ(written.count(), 5);

    // A change made elsewhere (the main window's pin button) shows after a refresh.
    QSignalSpy changed(&screen, &SettingsPage::changed);
    prefs::pinMainWindowOnTop.write(false);
    // The value was written behind the screen's back; refresh() makes it read the store again and
    // emit a single changed signal.
    screen.refresh();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(screen.pinMainWindowOnTop());
}

TEST(SettingsGeneral, AnalyticsOffDropsEverySignal) {
    // Installed before the first send, so an event that slipped through while sharing is off would
    // be recorded here.
    auto recorder = UsageRecorder::install();
    GeneralSettings screen({});
    screen.setShareAnonymousAnalytics(false);
    EXPECT_FALSE(UsageConsent::isSharing());
    UsageAnalytics::send(u"compress.finish"_s, {});
    EXPECT_TRUE(recorder->names().isEmpty());
    screen.setShareAnonymousAnalytics(true);
    EXPECT_TRUE(UsageConsent::isSharing());
    UsageAnalytics::send(u"compress.finish"_s, {});
    // After sharing is switched on again the sink in place is a LocalUsageSink. It holds one
    // event, so the one sent while sharing was off was dropped and not kept for later.
    auto local = std::dynamic_pointer_cast<LocalUsageSink>(UsageAnalytics::sink());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->recent().size(), 1);
}

TEST(SettingsGeneral, ShortcutRecordersStoreRefuseAndClear) {
    GeneralSettings screen({true, {}});
    const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const QString show = QLatin1String(GeneralSettings::showMainWindowName);
    const QString pin = QLatin1String(GeneralSettings::togglePinName);

    EXPECT_FALSE(screen.recordKey(Qt::Key_O, ctrlAlt)); // not recording: the key goes on
    screen.startRecording(show);
    EXPECT_EQ(screen.recording(), show);
    EXPECT_TRUE(screen.recordKey(Qt::Key_Control, Qt::ControlModifier)); // modifiers alone wait
    EXPECT_EQ(screen.recording(), show);
    EXPECT_TRUE(screen.recordKey(Qt::Key_O, ctrlAlt));
    EXPECT_EQ(screen.recording(), QString());
    EXPECT_EQ(storedShortcut(GlobalShortcuts::showMainWindowKey), u"Ctrl+Alt+O"_s);
    // The stored text must also parse back to the same key combination, not just look right.
    EXPECT_EQ(GlobalShortcuts::storedCombination(GlobalShortcuts::showMainWindowKey),
              QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O));
    EXPECT_FALSE(screen.showMainWindowShortcut().isEmpty());

    // Refused, with a message, and recording goes on.
    struct Refusal {
        int key;
        int modifiers;
        // Only a part of the message, matched with contains(), so the text around it may vary.
        QString message;
    };
    // The first row clashes with Ctrl+Alt+O, stored a few lines above for the other recorder, so
    // this table depends on that step. Five rows hit the application's own shortcuts. Shift alone
    // does not count as a holding modifier, and an arrow key is refused even with Ctrl+Alt.
    const Refusal refusals[] = {
        {Qt::Key_O, ctrlAlt, u"is already the shortcut to show the main window."_s},
        {Qt::Key_M, Qt::ControlModifier, u"is already used by Ovalith to show the main window."_s},
        {Qt::Key_Comma, Qt::ControlModifier, u"is already used by Ovalith to open the settings."_s},
        {Qt::Key_Q, Qt::ControlModifier, u"is already used by Ovalith to quit."_s},
        {Qt::Key_V, Qt::ControlModifier, u"is already used by Ovalith to paste files."_s},
        {Qt::Key_Y, Qt::ControlModifier,
         u"is already used by Ovalith to show the compression history."_s},
        {Qt::Key_P, Qt::ShiftModifier, u"Hold Ctrl, Alt or Super with it."_s},
        {Qt::Key_P, 0, u"Hold Ctrl, Alt or Super with it."_s},
        {Qt::Key_Left, ctrlAlt, u"cannot be used as a global shortcut."_s},
    };
    // Started once for the whole table: each refusal must leave the recorder running, or the next
    // row would return false.
    screen.startRecording(pin);
    for (const Refusal& r : refusals) {
        // A refused key is still consumed, so it does not trigger its usual action while the user
        // is recording.
        EXPECT_TRUE(screen.recordKey(r.key, r.modifiers));
        EXPECT_TRUE(screen.shortcutMessage().contains(r.message))
            << screen.shortcutMessage().toStdString();
        EXPECT_EQ(screen.recording(), pin);
        EXPECT_FALSE(PreferenceStore::value(QString::fromLatin1(GlobalShortcuts::togglePinKey)));
    }
    // A function key may stand alone.
    EXPECT_TRUE(screen.recordKey(Qt::Key_F9, 0));
    // F9 is accepted with no modifier, where P was refused. Success also clears the message left
    // by the last refusal.
    EXPECT_EQ(storedShortcut(GlobalShortcuts::togglePinKey), u"F9"_s);
    EXPECT_TRUE(screen.shortcutMessage().isEmpty());

    // Escape stops recording and changes nothing.
    screen.startRecording(pin);
    EXPECT_TRUE(screen.recordKey(Qt::Key_Escape, 0));
    EXPECT_EQ(screen.recording(), QString());
    EXPECT_EQ(storedShortcut(GlobalShortcuts::togglePinKey), u"F9"_s);

    // Clearing removes the combination and with it the clash from the first row of the table, so
    // the same key press is accepted below.
    screen.clearShortcut(show);
    EXPECT_FALSE(GlobalShortcuts::storedCombination(GlobalShortcuts::showMainWindowKey));
    EXPECT_TRUE(screen.showMainWindowShortcut().isEmpty());
    // Now the other one may take Ctrl+Alt+O.
    screen.startRecording(pin);
    screen.recordKey(Qt::Key_O, ctrlAlt);
    EXPECT_EQ(storedShortcut(GlobalShortcuts::togglePinKey), u"Ctrl+Alt+O"_s);
}

TEST(SettingsGeneral, WithoutGlobalShortcutsTheRecordersAreOffAndSayWhy) {
    GeneralSettings screen({false, {}});
    EXPECT_FALSE(screen.shortcutsAvailable());
    EXPECT_FALSE(screen.shortcutsUnavailableReason().isEmpty());
    // Starting is ignored without global shortcuts, so no recorder becomes active and the key
    // press below is passed on.
    screen.startRecording(QLatin1String(GeneralSettings::showMainWindowName));
    EXPECT_EQ(screen.recording(), QString());
    EXPECT_FALSE(screen.recordKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier));
}

TEST(SettingsGeneral, TheRecordersFollowShortcutsGrantedOrWithdrawnLater) {
    GeneralSettings screen({false, {}});
    QSignalSpy changed(&screen, &SettingsPage::changed);
    const QString show = QLatin1String(GeneralSettings::showMainWindowName);

    screen.setShortcutsAvailable(true); // the desktop granted them after start-up
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(screen.shortcutsAvailable());
    EXPECT_TRUE(screen.shortcutsUnavailableReason().isEmpty());
    screen.setShortcutsAvailable(true); // no change, no announcement
    EXPECT_EQ(changed.count(), 1);
    screen.startRecording(show);
    EXPECT_EQ(screen.recording(), show);

    screen.setShortcutsAvailable(false); // withdrawn while recording
    // Only a lower bound, because starting and ending a recording may announce changes of their
    // own.
    EXPECT_GE(changed.count(), 2);
    EXPECT_FALSE(screen.shortcutsAvailable());
    EXPECT_FALSE(screen.shortcutsUnavailableReason().isEmpty());
    // Withdrawal ends the running recording, so the next key is passed on and nothing is stored.
    EXPECT_EQ(screen.recording(), QString());
    EXPECT_FALSE(screen.recordKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(GlobalShortcuts::storedCombination(GlobalShortcuts::showMainWindowKey));
}
