#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class StoreNoticeRelay;
class AppActions;
class CompressViewModel;
class DropZoneManager;
class DropZoneWindow;
class NotchKit;
class PreferenceFollowers;
class XDragWatch;
class HistoryViewModel;
class InstallerViewModel;
class MonitoringViewModel;
class OnboardingViewModel;
class QueueRunner;
class QQmlEngine;
class QuickWindowDeck;
class SettingsModel;
class ShellModel;
class ShortcutTriggers;
class SingleInstance;
class TrayMenu;
class UrlRouter;
class WatchTurn;
class GlobalShortcuts;

// The desktop application object: makes the long-lived parts in start-up order and wires them
// to the windows, the tray, the single-instance socket and the preference store.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(SingleInstance& instance, QObject* parent = nullptr);
    ~Application() override;

    // Launch completed; `targets` are the URLs and files given on the command line.
    void finishLaunching(const QStringList& targets);

    ShellModel& shell() { return *m_shell; }
    QuickWindowDeck& windows() { return *m_windows; }
    // The progress panel (the Appearance screen previews a style with `NotchKit::preview`).
    NotchKit* notch() const { return m_notch.get(); }
    DropZoneManager* dropZone() const { return m_dropZone.get(); }

private:
    // Each part follows the preference keys it reads.
    void followPreferences();
    void followIconChoice();

    std::unique_ptr<ShortcutTriggers> m_triggers;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QuickWindowDeck> m_windows;
    std::unique_ptr<ShellModel> m_shell;
    std::unique_ptr<HistoryViewModel> m_history;
    std::unique_ptr<AppActions> m_actions;
    std::unique_ptr<OnboardingViewModel> m_onboarding;
    std::unique_ptr<InstallerViewModel> m_installer;
    std::unique_ptr<MonitoringViewModel> m_monitoring;
    std::unique_ptr<CompressViewModel> m_compress;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<TrayMenu> m_tray;
    std::unique_ptr<UrlRouter> m_router;
    std::unique_ptr<QueueRunner> m_backgroundRunner;
    std::unique_ptr<WatchTurn> m_watchTurn; // watching the stored folders in turn
    std::unique_ptr<GlobalShortcuts> m_globalShortcuts;
    std::unique_ptr<StoreNoticeRelay> m_storeNotices;
    std::unique_ptr<NotchKit> m_notch;
    std::unique_ptr<XDragWatch> m_drags;
    std::unique_ptr<DropZoneManager> m_dropZone;
    std::unique_ptr<PreferenceFollowers> m_preferenceFollowers;
    std::unique_ptr<DropZoneWindow> m_dropZoneWindow;
    QString m_iconChoice;
};
