/*
 * Turns a recorded key press into a key combination and decides whether it may serve as a global
 * shortcut. fromKeyPress() reduces the raw event to a key plus the four recorded modifiers, and
 * problem() then runs its checks on that reduced form, returning the first objection as translated
 * text. The two text functions give one form for storage and one for the screen.
 */
#include "app/settings/ShortcutChoice.h"

#include "model/EnumTable.h" // OVALITH_LABEL

#include <QCoreApplication>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

namespace ShortcutChoice {

namespace {

// Other modifier bits are masked out, such as the keypad flag, so Ctrl+5 from the keypad equals
// Ctrl+5 from the main row.
constexpr Qt::KeyboardModifiers recorded =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

bool isModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R ||
           key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

bool isFunctionKey(Qt::Key key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F24;
}

// The keys the global grab can take (letters, digits, space, punctuation, function keys).
bool isGrabbable(Qt::Key key) {
    // The first range is printable ASCII, 0x20 to 0x7e. Tab, Return and the arrows have much
    // larger Qt key codes, and an accented letter such as é (0xe9) also lies outside, so they are
    // refused.
    return (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) || isFunctionKey(key);
}

// The use text completes the sentence "already used to %2" in problem(), so it has to read as a
// verb phrase.
struct Reserved {
    QKeyCombination combination;
    const char16_t* use;
};
// The application's own keys (its menus and windows).
const Reserved reserved[] = {
    {Qt::CTRL | Qt::Key_M, OVALITH_LABEL("ShortcutChoice", "show the main window")},
    {Qt::CTRL | Qt::Key_Y, OVALITH_LABEL("ShortcutChoice", "show the compression history")},
    {Qt::CTRL | Qt::Key_Comma, OVALITH_LABEL("ShortcutChoice", "open the settings")},
    {Qt::CTRL | Qt::Key_Q, OVALITH_LABEL("ShortcutChoice", "quit")},
    {Qt::CTRL | Qt::Key_V, OVALITH_LABEL("ShortcutChoice", "paste files")},
};

} // namespace

std::optional<QKeyCombination> fromKeyPress(int key, int modifiers) {
    // A modifier pressed alone is not a choice yet, so the recorder gets nothing and can go on
    // waiting.
    if (key == 0 || key == Qt::Key_unknown || isModifierKey(key))
        return std::nullopt;
    // Shift with a letter reports the letter itself; Backtab is Shift+Tab.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    return QKeyCombination(Qt::KeyboardModifiers(modifiers) & recorded, Qt::Key(key));
}

// The order of the checks decides which message is shown when several rules are broken.
std::optional<QString> problem(QKeyCombination combination, std::optional<QKeyCombination> other,
                               const QString& otherName) {
    const QString text = displayText(combination);
    if (!isGrabbable(combination.key()))
        return QCoreApplication::translate(
                   "ShortcutChoice",
                   "%1 cannot be used as a global shortcut. Choose a letter, digit, punctuation or "
                   "function key.")
            .arg(text);
    // Shift is left out of the test below because Shift with a letter is ordinary typing: Shift+A
    // is refused, while Shift+F5 passes as a function key.
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    if (!isFunctionKey(combination.key()) &&
        !(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return QCoreApplication::translate(
                   "ShortcutChoice",
                   "%1 would take the key from every application. Hold Ctrl, Alt or Super with "
                   "it.")
            .arg(text);
    // The match is exact, modifiers included: Ctrl+M is refused, but Ctrl+Shift+M is not caught
    // here.
    for (const Reserved& r : reserved)
        if (r.combination == combination)
            return QCoreApplication::translate("ShortcutChoice",
                                               "%1 is already used by Ovalith to %2.")
                .arg(text, QCoreApplication::translate(
                               "ShortcutChoice", QString::fromUtf16(r.use).toUtf8().constData()));
    // Both texts go into a single arg() call, so a % in the shortcut's own text is not taken for a
    // placeholder.
    if (other && *other == combination)
        return QCoreApplication::translate("ShortcutChoice", "%1 is already the shortcut to %2.")
            .arg(text, otherName);
    return std::nullopt;
}

// The portable form does not depend on the user's language, so a stored shortcut can be read back
// after the language changes. The native form may be translated.
QString storedText(QKeyCombination combination) {
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

QString displayText(QKeyCombination combination) {
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}

} // namespace ShortcutChoice
