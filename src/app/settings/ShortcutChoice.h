#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

// The rules a recorded global shortcut must meet: a key the X server can grab, held with Ctrl,
// Alt or Super (function keys may stand alone), not one the application's own windows already
// answer, and not the other global shortcut's.
namespace ShortcutChoice {
// The combination of a key press as a recorder sees it; nothing while only modifiers are held.
std::optional<QKeyCombination> fromKeyPress(int key, int modifiers);
// Why `combination` cannot be used; nothing when it can. `other` is the other shortcut's.
std::optional<QString> problem(QKeyCombination combination, std::optional<QKeyCombination> other,
                               const QString& otherName);
// As stored ("Ctrl+Alt+P") and as shown.
QString storedText(QKeyCombination combination);
QString displayText(QKeyCombination combination);
} // namespace ShortcutChoice
