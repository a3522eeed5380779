/*
 * Serves simple switches that read and write preferences, plus a small state machine for recording
 * global shortcuts. m_recording names the recorder that is waiting, and empty means none, so one
 * recorder at most is active. startRecording() sets it, recordKey() consumes key presses until a
 * usable combination is stored, and cancelling, clearing that shortcut or losing shortcut support
 * resets it. Launch at login is the exception among the switches: its state comes from LoginItem
 * and not from a preference.
 */
#include "app/settings/GeneralSettings.h"

#include "app/settings/LoginItem.h"
#include "app/settings/ShortcutChoice.h"
#include "app/settings/UsageConsent.h"
#include "app/shell/GlobalShortcuts.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

GeneralSettings::GeneralSettings(Collaborators with, QObject* parent)
    : SettingsPage(parent), m_with(std::move(with)) {}

bool GeneralSettings::launchAtLogin() const {
    return LoginItem::isEnabled();
}

// An empty error means success, and a success wipes an earlier error. The signal goes out either
// way, so after a failure the switch reads the real state again.
void GeneralSettings::setLaunchAtLogin(bool on) {
    m_launchAtLoginError = LoginItem::setEnabled(on).value_or(QString());
    emit changed();
}

bool GeneralSettings::notifyWhenFinish() const {
    return prefs::notifyWhenFinish.read();
}

void GeneralSettings::setNotifyWhenFinish(bool on) {
    // Desktop notifications ask for no permission: the switch only stores the choice.
    store(prefs::notifyWhenFinish, on);
}

bool GeneralSettings::showDockIcon() const {
    return prefs::showDockIcon.read();
}

void GeneralSettings::setShowDockIcon(bool on) {
    // Stored first, so a callback that reads the preference finds the new value. The callback is
    // optional, and calling an empty std::function would throw.
    store(prefs::showDockIcon, on);
    if (m_with.applyTaskbar)
        m_with.applyTaskbar();
}

bool GeneralSettings::showMenuBarIcon() const {
    return prefs::showMenuBarIcon.read();
}

void GeneralSettings::setShowMenuBarIcon(bool on) {
    store(prefs::showMenuBarIcon, on);
}

bool GeneralSettings::showMainWindowAtLaunch() const {
    return prefs::showMainWindowAtLaunch.read();
}

void GeneralSettings::setShowMainWindowAtLaunch(bool on) {
    store(prefs::showMainWindowAtLaunch, on);
}

bool GeneralSettings::pinMainWindowOnTop() const {
    return prefs::pinMainWindowOnTop.read();
}

void GeneralSettings::setPinMainWindowOnTop(bool on) {
    store(prefs::pinMainWindowOnTop, on);
}

bool GeneralSettings::shareAnonymousAnalytics() const {
    return prefs::shareAnonymousAnalytics.read();
}

// The choice is both stored and applied at once, with the same value.
void GeneralSettings::setShareAnonymousAnalytics(bool on) {
    store(prefs::shareAnonymousAnalytics, on);
    UsageConsent::apply(on);
}

// Does nothing when availability is unchanged, so repeated reports do not disturb a recording. On
// loss, the recorder and its message are cleared together before listeners are told.
void GeneralSettings::setShortcutsAvailable(bool available) {
    if (m_with.shortcutsAvailable == available)
        return;
    m_with.shortcutsAvailable = available;
    if (!available) {
        m_recording.clear();
        m_shortcutMessage.clear();
    }
    emit changed();
}

// Takes the current state first, since the signal reports later changes only. The connection ends
// when either object is destroyed, so the captured reference is not used after its target is gone.
void GeneralSettings::follow(const GlobalShortcuts& shortcuts) {
    setShortcutsAvailable(shortcuts.isAvailable());
    connect(&shortcuts, &GlobalShortcuts::isAvailableChanged, this,
            [this, &shortcuts] { setShortcutsAvailable(shortcuts.isAvailable()); });
}

QString GeneralSettings::shortcutsUnavailableReason() const {
    if (shortcutsAvailable())
        return {};
    // A prefix test, because Qt's platform name may also be "wayland-egl".
    if (QGuiApplication::platformName().startsWith(u"wayland"_s))
        return QCoreApplication::translate(
            "GeneralSettings",
            "Global shortcuts are not available under Wayland: the desktop offers no "
            "global shortcuts through its portal, or they were declined.");
    return QCoreApplication::translate(
        "GeneralSettings", "Global shortcuts need an X11 session, and this session has none.");
}

// Maps a recorder's name to its preference key. Unknown names give nullptr, which callers handling
// outside input must check.
const char* GeneralSettings::keyOf(const QString& name) {
    if (name == QLatin1String(showMainWindowName))
        return GlobalShortcuts::showMainWindowKey;
    if (name == QLatin1String(togglePinName))
        return GlobalShortcuts::togglePinKey;
    return nullptr;
}

// A shortcut that is not set shows as empty text.
QString GeneralSettings::shortcutText(const char* key) {
    const auto combination = GlobalShortcuts::storedCombination(key);
    return combination ? ShortcutChoice::displayText(*combination) : QString();
}

QString GeneralSettings::showMainWindowShortcut() const {
    return shortcutText(GlobalShortcuts::showMainWindowKey);
}

QString GeneralSettings::togglePinShortcut() const {
    return shortcutText(GlobalShortcuts::togglePinKey);
}

// Unknown names are ignored here, so m_recording only ever holds a name that keyOf() can resolve.
// Starting one recorder while another waits simply moves the recording over.
void GeneralSettings::startRecording(const QString& name) {
    if (!shortcutsAvailable() || !keyOf(name))
        return;
    m_recording = name;
    m_shortcutMessage.clear();
    emit changed();
}

void GeneralSettings::cancelRecording() {
    m_recording.clear();
    emit changed();
}

// The return value tells whether the key press was consumed; it is false only when no recorder is
// waiting.
bool GeneralSettings::recordKey(int key, int modifiers) {
    if (m_recording.isEmpty())
        return false;
    // Only a bare Escape cancels. With Ctrl, Alt, Shift or Meta held it is treated as a candidate
    // combination, while other modifier bits, such as the keypad's, are disregarded.
    if (key == Qt::Key_Escape && !(modifiers & (Qt::ControlModifier | Qt::AltModifier |
                                                Qt::ShiftModifier | Qt::MetaModifier))) {
        cancelRecording();
        return true;
    }
    const std::optional<QKeyCombination> combination = ShortcutChoice::fromKeyPress(key, modifiers);
    if (!combination)
        return true; // modifiers alone: still waiting for the key
    // The new combination is checked against the other recorder's stored one, so both the key and
    // the wording come from the opposite shortcut.
    const bool forShowWindow = m_recording == QLatin1String(showMainWindowName);
    const char* otherKey =
        forShowWindow ? GlobalShortcuts::togglePinKey : GlobalShortcuts::showMainWindowKey;
    const QString otherUse =
        forShowWindow ? QCoreApplication::translate("GeneralSettings", "pin the main window on top")
                      : QCoreApplication::translate("GeneralSettings", "show the main window");
    if (auto problem = ShortcutChoice::problem(
            *combination, GlobalShortcuts::storedCombination(otherKey), otherUse)) {
        // m_recording stays set, so the user can try another combination straight away.
        m_shortcutMessage = *problem;
        emit changed();
        return true;
    }
    // Looked up before m_recording is cleared, as an empty name would give nullptr.
    const char* storedKey = keyOf(m_recording);
    m_recording.clear();
    m_shortcutMessage.clear();
    // The preference is built on the spot from the key, with an empty default. Recording has
    // already ended, so listeners see the recorder idle when they hear of the new shortcut.
    store(Preference<QString>{storedKey, {}}, ShortcutChoice::storedText(*combination));
    return true;
}

void GeneralSettings::clearShortcut(const QString& name) {
    const char* key = keyOf(name);
    if (!key)
        return;
    // A recording of the other shortcut carries on; only this one's is ended.
    if (m_recording == name)
        m_recording.clear();
    m_shortcutMessage.clear();
    // Removing the entry bypasses store(), so both signals below are emitted by hand.
    PreferenceStore::remove(QString::fromLatin1(key));
    emit changed();
    emit preferencesWritten();
}
