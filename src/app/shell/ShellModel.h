#pragma once

#include "app/shell/Scheduler.h"
#include "app/shell/WindowDeck.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ShortcutTriggers;

// The application object's rules: what happens at launch, on reopen, when windows close, when
// the pin or the taskbar setting changes, and which content fills the main window. It decides;
// the window deck carries the decisions out.
class ShellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString mainContent READ mainContent NOTIFY mainContentChanged)
    Q_PROPERTY(bool closeAlertShown READ closeAlertShown NOTIFY closeAlertShownChanged)
    Q_PROPERTY(bool pinnedOnTop READ pinnedOnTop NOTIFY pinnedOnTopChanged)

public:
    struct Collaborators {
        WindowDeck* windows = nullptr;
        Scheduler schedule;
        std::function<bool()> isRunnerRunning; // the main window's runner
        std::function<void()> terminateRunner; // called off the main thread
        std::function<bool()> areToolsMissing; // the tool installer's report
        std::function<bool()> isTrayIconShown; // a tray icon is there to reach the application
        // Stops every run (tools ended, their partial results and staging folders removed)
        // and calls back once none is going any more.
        std::function<void(std::function<void()>)> stopRunsThen;
        std::function<void()> quit; // ends the application's event loop
    };

    static constexpr int launchPreferencesDelayMs = 2000;

    explicit ShellModel(Collaborators collaborators, QObject* parent = nullptr);
    // The windows, when they are made after the shell.
    void setWindows(WindowDeck* windows) { m_with.windows = windows; }

    // Launch completed: the main window is shown and the launch preferences are applied two
    // seconds later.
    void finishLaunching();
    // Two seconds after launch: hide when "showMainWindowAtLaunch" is stored false, and then
    // follow "showDockIcon" when it holds a boolean. Absent or odd values change nothing.
    void applyLaunchPreferences();

    // A launch while running, or a click on the tray icon.
    Q_INVOKABLE void reopen();
    // The tray menu's window items: taskbar entry per "showDockIcon", then the window.
    void bringForward(WindowDeck::Window window);
    Q_INVOKABLE void showMainWindow() { bringForward(WindowDeck::Window::main); }
    Q_INVOKABLE void showHistoryWindow() { bringForward(WindowDeck::Window::history); }
    Q_INVOKABLE void showSettingsWindow() { bringForward(WindowDeck::Window::settings); }
    void lastWindowClosed();

    // The main window asks before it closes: true lets it close now; false keeps it open while
    // the alert asks.
    Q_INVOKABLE bool requestCloseMainWindow();
    // The alert's answer. "Close anyway" stops the run in the background and lets the window
    // close (closeMainWindowNow), or, when the alert came from quitting, quits once every run
    // has stopped.
    Q_INVOKABLE void answerCloseAlert(bool closeAnyway);
    // Ctrl+Q and the tray's "Quit": during a run of the main window the same alert as closing
    // it asks first. Quitting stops every run and waits for the tools to end, so nothing is
    // left running or half written.
    Q_INVOKABLE void quit();

    // Reads "pinMainWindowOnTop" and applies it to every window.
    Q_INVOKABLE void applyPin();
    Q_INVOKABLE void togglePin();
    // Reads the keys the main window's content depends on.
    Q_INVOKABLE void refreshContent();
    // Follows the taskbar setting as the General screen changes it.
    void applyTaskbarPreference();

    // Reacts to the global shortcuts.
    void observe(ShortcutTriggers& triggers);

    QString mainContent() const { return m_mainContent; }
    bool closeAlertShown() const { return m_closeAlertShown; }
    bool pinnedOnTop() const { return m_pinnedOnTop; }

signals:
    void mainContentChanged();
    void closeAlertShownChanged();
    void pinnedOnTopChanged();
    void closeMainWindowNow();

private:
    void setTaskbarEntry(bool shown);
    void setCloseAlertShown(bool shown);
    void stopRunsAndQuit();

    Collaborators m_with;
    QString m_mainContent;
    bool m_closeAlertShown = false;
    bool m_pinnedOnTop = false;
    bool m_alertIsForQuit = false; // the alert shown asks about quitting, not closing
    bool m_quitting = false;       // the runs are being stopped before the application quits
};
