#pragma once

#include <QMenu>
#include <QObject>

class QSystemTrayIcon;
class ShellModel;

// The tray icon and its menu: "Main Window", "History", "Settings", "Quit". Shown while
// "showMenuBarIcon" is true and the desktop has a tray; its icon is the chosen application
// icon's "_menubar" variant.
class TrayMenu : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(ShellModel& shell, QObject* parent = nullptr);
    ~TrayMenu() override;

    // Reads the preferences again (after a change in the store).
    void refresh();
    bool isShown() const;
    QMenu& menu() { return m_menu; }

private:
    ShellModel& m_shell;
    QMenu m_menu;
    QSystemTrayIcon* m_icon;
    QString m_iconChoice;
};
