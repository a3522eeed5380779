/*
 * Checks that shortcut text in the preference store is read back as a single key combination or as
 * nothing, and that without an X11 display the shortcuts report themselves unavailable and fire no
 * trigger.
 */
#include "app/shell/GlobalShortcuts.h"
#include "app/shell/ShortcutTriggers.h"
#include "settings/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(GlobalShortcuts, StoredCombinationsAreOneKeyWithModifiersAndHaveNoDefault) {
    const char* key = GlobalShortcuts::showMainWindowKey;
    EXPECT_FALSE(GlobalShortcuts::storedCombination(key)); // never recorded

    const std::pair<QString, std::optional<QKeyCombination>> cases[] = {
        {u"Ctrl+Alt+O"_s, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O)},
        {u"Meta+Shift+F5"_s, QKeyCombination(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F5)},
        {u""_s, std::nullopt},
        {u"Ctrl+A, Ctrl+B"_s, std::nullopt}, // a sequence of two keys cannot be grabbed
        {u"Ctrl+Nonsense"_s, std::nullopt},
    };
    // Each text overwrites the one before under the same key, so storedCombination() has to read
    // the store at every call.
    for (const auto& [text, expected] : cases) {
        PreferenceStore::setValue(QString::fromLatin1(key), text);
        EXPECT_EQ(GlobalShortcuts::storedCombination(key), expected) << text.toStdString();
    }
}

TEST(GlobalShortcuts, WithoutAnX11DisplayTheyAreOffAndSaySo) {
    PreferenceStore::setValue(QString::fromLatin1(GlobalShortcuts::togglePinKey), u"Ctrl+Alt+P"_s);
    ShortcutTriggers triggers;
    GlobalShortcuts shortcuts(triggers); // the tests run on the offscreen platform
    EXPECT_FALSE(shortcuts.isAvailable());
    shortcuts.reload();
    // Even with a valid combination stored, reload() must leave the trigger count at its starting
    // value.
    EXPECT_EQ(triggers.togglePinMainWindowOnTopTrigger(), 0);
}
