/*
 * Turns launch, reopen, close, quit and shortcut events into calls on the window deck, reading the
 * preferences afresh when it acts. Closing and quitting share one alert: the request raises it,
 * answerCloseAlert() takes the reply, and m_alertIsForQuit tells which of the two was asked. The
 * deck must be set before any method that shows or changes windows is called.
 */
#include "app/shell/ShellModel.h"

#include "app/shell/ShortcutTriggers.h"
#include "settings/Preferences.h"

#include <QThreadPool>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// A key read as the raw stored object: absent, or not a boolean, is "not set".
std::optional<bool> storedBoolean(const char* key) {
    const std::optional<QVariant> stored = PreferenceStore::value(QString::fromLatin1(key));
    if (!stored)
        return std::nullopt;
    return PreferenceCodec<bool>::decode(*stored);
}

} // namespace

ShellModel::ShellModel(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_with(std::move(collaborators)) {
    refreshContent();
    // Read directly instead of through applyPin(), because the deck may still be null until
    // setWindows() is called.
    m_pinnedOnTop = prefs::pinMainWindowOnTop.read();
}

void ShellModel::finishLaunching() {
    m_with.windows->showWindow(WindowDeck::Window::main);
    applyPin();
    m_with.schedule(launchPreferencesDelayMs, [this] { applyLaunchPreferences(); });
}

void ShellModel::applyLaunchPreferences() {
    const std::optional<bool> showAtLaunch = storedBoolean(prefs::showMainWindowAtLaunch.key);
    // Only a stored false goes on to hide the windows; an absent or undecodable value returns
    // here, as true does.
    if (!showAtLaunch || *showAtLaunch)
        return;
    m_with.windows->hideAll();
    if (const std::optional<bool> showDockIcon = storedBoolean(prefs::showDockIcon.key))
        setTaskbarEntry(*showDockIcon);
}

void ShellModel::reopen() {
    if (!m_with.windows->anyWindowVisible())
        m_with.windows->showWindow(WindowDeck::Window::main);
    // Read as a plain boolean here: never written counts as false, which changes nothing.
    if (storedBoolean(prefs::showDockIcon.key).value_or(false))
        setTaskbarEntry(true);
}

void ShellModel::bringForward(WindowDeck::Window window) {
    // Set before showing, so a window made by this call already gets the right taskbar flag.
    setTaskbarEntry(prefs::showDockIcon.read());
    m_with.windows->showWindow(window);
    applyPin();
}

void ShellModel::lastWindowClosed() {
    setTaskbarEntry(false);
}

bool ShellModel::requestCloseMainWindow() {
    if (!m_with.isRunnerRunning())
        return true;
    setCloseAlertShown(true);
    return false;
}

void ShellModel::answerCloseAlert(bool closeAnyway) {
    setCloseAlertShown(false);
    // Reset whatever the answer is; otherwise a refused quit would make a later "close anyway" end
    // the application.
    const bool forQuit = std::exchange(m_alertIsForQuit, false);
    if (!closeAnyway)
        return;
    if (forQuit) {
        stopRunsAndQuit();
        return;
    }
    // Stopping the tool waits for nothing here: the runner is told from a pool thread.
    QThreadPool::globalInstance()->start(m_with.terminateRunner);
    emit closeMainWindowNow();
}

void ShellModel::quit() {
    // A repeated quit is ignored while the runs are stopping or the alert is open, so an alert
    // raised by closing keeps its meaning.
    if (m_quitting || m_closeAlertShown)
        return;
    if (!m_with.isRunnerRunning()) {
        stopRunsAndQuit();
        return;
    }
    // The alert is shown in the main window, which may be hidden or behind another.
    m_alertIsForQuit = true;
    bringForward(WindowDeck::Window::main);
    setCloseAlertShown(true);
}

void ShellModel::stopRunsAndQuit() {
    // Stays set from here on, so the runs are stopped for quitting just once through quit().
    m_quitting = true;
    m_with.stopRunsThen(m_with.quit);
}

void ShellModel::applyPin() {
    const bool pinned = prefs::pinMainWindowOnTop.read();
    // Passed on even when the value is unchanged, since the constructor fills m_pinnedOnTop
    // without telling the deck.
    m_with.windows->setPinned(pinned);
    if (pinned != m_pinnedOnTop) {
        m_pinnedOnTop = pinned;
        emit pinnedOnTopChanged();
    }
}

void ShellModel::togglePin() {
    // Flips the stored preference, not m_pinnedOnTop, so a change written elsewhere is respected.
    prefs::pinMainWindowOnTop.write(!prefs::pinMainWindowOnTop.read());
    applyPin();
}

void ShellModel::refreshContent() {
    QString content = u"compress"_s;
    // Onboarding comes before the installer: with both due, the content is "onboarding", and a
    // refresh after onboarding is done gives "installer". Without an areToolsMissing callback the
    // tools count as present.
    if (prefs::shouldShowOnboardingV2.read())
        content = u"onboarding"_s;
    else if (m_with.areToolsMissing && m_with.areToolsMissing())
        content = u"installer"_s;
    if (content != m_mainContent) {
        m_mainContent = content;
        emit mainContentChanged();
    }
}

void ShellModel::applyTaskbarPreference() {
    setTaskbarEntry(prefs::showDockIcon.read());
}

void ShellModel::observe(ShortcutTriggers& triggers) {
    // Shows the window directly, so unlike bringForward() the shortcut leaves the taskbar entry
    // and the pin as they are.
    connect(&triggers, &ShortcutTriggers::mainWindowTriggerChanged, this,
            [this] { m_with.windows->showWindow(WindowDeck::Window::main); });
    connect(&triggers, &ShortcutTriggers::togglePinMainWindowOnTopTriggerChanged, this,
            &ShellModel::togglePin);
}

void ShellModel::setTaskbarEntry(bool shown) {
    // Without a tray icon the taskbar entry is the only way back to the application.
    if (!shown && !(m_with.isTrayIconShown && m_with.isTrayIconShown()))
        shown = true;
    m_with.windows->setTaskbarEntry(shown);
}

void ShellModel::setCloseAlertShown(bool shown) {
    if (shown == m_closeAlertShown)
        return;
    m_closeAlertShown = shown;
    emit closeAlertShownChanged();
}
