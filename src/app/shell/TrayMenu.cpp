/*
 * Builds the tray icon with its menu and forwards menu choices and clicks to the shell, which does
 * the actual work. The constructor wires the actions once and ends in refresh(), which reads the
 * preferences and sets icon and visibility. Nothing in this class watches the store, so refresh()
 * has to be called again after those preferences change.
 */
#include "app/shell/TrayMenu.h"

#include "app/shell/AppIcon.h"
#include "app/shell/ShellModel.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

TrayMenu::TrayMenu(ShellModel& shell, QObject* parent)
    : QObject(parent), m_shell(shell), m_icon(new QSystemTrayIcon(this)) {
    QAction* main = m_menu.addAction(QCoreApplication::translate("TrayMenu", "Main Window"),
                                     &m_shell, &ShellModel::showMainWindow);
    main->setShortcut(QKeySequence(u"Ctrl+M"_s));
    QAction* history = m_menu.addAction(QCoreApplication::translate("TrayMenu", "History"),
                                        &m_shell, &ShellModel::showHistoryWindow);
    history->setShortcut(QKeySequence(u"Ctrl+Y"_s));
    QAction* settings = m_menu.addAction(QCoreApplication::translate("TrayMenu", "Settings"),
                                         &m_shell, &ShellModel::showSettingsWindow);
    settings->setShortcut(QKeySequence(u"Ctrl+,"_s));
    m_menu.addSeparator();
    QAction* quit = m_menu.addAction(QCoreApplication::translate("TrayMenu", "Quit"), &m_shell,
                                     &ShellModel::quit);
    quit->setShortcut(QKeySequence(u"Ctrl+Q"_s));
    m_menu.setTitle(u"Ovalith"_s);

    m_icon->setContextMenu(&m_menu);
    m_icon->setToolTip(u"Ovalith"_s);
    // Trigger is a plain click; other reasons, such as the context click that opens the menu, are
    // ignored here.
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    m_shell.reopen();
            });
    refresh();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::refresh() {
    const QString choice = prefs::selectedAppIconName.read();
    // The icon is replaced only for a new choice. The null check makes the first call set an icon
    // whatever choice is stored, and tries again as long as none could be made.
    if (choice != m_iconChoice || m_icon->icon().isNull()) {
        m_iconChoice = choice;
        m_icon->setIcon(AppIcon::icon(choice, true));
    }
    m_icon->setVisible(prefs::showMenuBarIcon.read() && QSystemTrayIcon::isSystemTrayAvailable());
}

bool TrayMenu::isShown() const {
    return m_icon->isVisible();
}
