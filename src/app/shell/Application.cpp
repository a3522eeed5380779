#include "app/shell/Application.h"

#include "app/compress/CompressViewModel.h"
#include "app/dropzone/DropZoneManager.h"
#include "app/dropzone/DropZoneSupport.h"
#include "app/dropzone/DropZoneWindow.h"
#include "app/dropzone/XDragWatch.h"
#include "app/history/HistoryViewModel.h"
#include "app/installer/InstallerViewModel.h"
#include "app/monitoring/MonitoringViewModel.h"
#include "app/notch/NotchKit.h"
#include "app/notify/Notifier.h"
#include "app/notify/StoreNoticeRelay.h"
#include "app/onboarding/OnboardingViewModel.h"
#include "app/settings/AppearanceSettings.h"
#include "app/settings/SettingsModel.h"
#include "app/settings/UsageConsent.h"
#include "app/shell/AppActions.h"
#include "app/shell/AppIcon.h"
#include "app/shell/FileRevealer.h"
#include "app/shell/GlobalShortcuts.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/RunStopper.h"
#include "app/shell/ShellModel.h"
#include "app/shell/ShortcutTriggers.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TrayMenu.h"
#include "app/shell/UrlRouter.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "automation/QueueRunner.h"
#include "automation/WatchSetting.h"
#include "automation/WatchTurn.h"
#include "automation/Watcher.h"
#include "model/ControlCharacters.h"
#include "engine/JobQueue.h"
#include "history/CompressionHistoryStore.h"
#include "model/EnumTable.h"
#include "settings/PreferenceChanges.h"
#include "settings/PreferenceFollowers.h"
#include "settings/Preferences.h"
#include "storage/StoreNotices.h"
#include "tools/InstallationManager.h"
#include "tools/ToolLocator.h"

#include <QThreadPool>

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<JobQueue*> everyQueue() {
    return {&JobQueue::mainWindow(), &JobQueue::background()};
}

} // namespace

Application::Application(SingleInstance& instance, QObject* parent) : QObject(parent) {
    // Construction: the tool installer and the shortcut state exist from the start.
    InstallationManager& installer = InstallationManager::shared();
    m_triggers = std::make_unique<ShortcutTriggers>();
    m_globalShortcuts = std::make_unique<GlobalShortcuts>(*m_triggers);

    // Will finish launching: the chosen icon, when its artwork exists.
    if (const std::optional<QVariant> stored =
            PreferenceStore::value(prefs::selectedAppIconName.keyString())) {
        m_iconChoice = stored->toString();
        if (AppIcon::exists(m_iconChoice))
            AppIcon::apply(m_iconChoice);
        else
            QGuiApplication::setWindowIcon(
                AppIcon::icon(QLatin1String(AppIcon::defaultChoice), false));
    } else {
        QGuiApplication::setWindowIcon(AppIcon::icon(QLatin1String(AppIcon::defaultChoice), false));
    }

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(u"qrc:/"_s);
    m_engine->addImageProvider(u"thumbnail"_s, new ThumbnailProvider);

    ShellModel::Collaborators with;
    with.schedule = timerScheduler(this);
    with.isRunnerRunning = [] {
        return JobQueue::mainWindow().isRunning();
    };
    with.terminateRunner = [] {
        JobQueue::mainWindow().terminate();
    };
    with.areToolsMissing = [] {
        return std::any_of(std::begin(allExternalTools), std::end(allExternalTools),
                           [](ExternalTool tool) { return InstallationManager::isMissing(tool); });
    };
    with.isTrayIconShown = [this] {
        return m_tray && m_tray->isShown();
    };
    with.stopRunsThen = [](std::function<void()> done) {
        // No watched folder hands in new jobs while the runs are being stopped.
        Watcher::shared().stopWatching();
        RunStopper::stopThen(everyQueue(), std::move(done));
    };
    with.quit = [] {
        QCoreApplication::quit();
    };
    // The deck is made below; the shell reaches it only after construction.
    m_shell = std::make_unique<ShellModel>(with);
    m_history = std::make_unique<HistoryViewModel>(CompressionHistoryStore::shared());
    m_actions = std::make_unique<AppActions>();
    m_onboarding = std::make_unique<OnboardingViewModel>(installer, timerScheduler(this));
    m_installer = std::make_unique<InstallerViewModel>(installer);
    m_monitoring = std::make_unique<MonitoringViewModel>(
        MonitoringViewModel::Collaborators{[this](const QList<WatchSetting>& records) {
            // While another process watches, it follows the stored list itself.
            if (m_watchTurn && m_watchTurn->isWatching())
                Watcher::shared().startWatching(records);
        }});
    connect(m_onboarding.get(), &OnboardingViewModel::finished, m_shell.get(),
            &ShellModel::refreshContent);
    m_compress = std::make_unique<CompressViewModel>();
    UsageConsent::apply(prefs::shareAnonymousAnalytics.read());
    SettingsModel::Collaborators settingsWith;
    settingsWith.general.applyTaskbar = [this] {
        m_shell->applyTaskbarPreference();
    };
    m_settings = std::make_unique<SettingsModel>(settingsWith);
    // Without X11 the desktop portal answers later, and may withdraw the shortcuts.
    m_settings->general()->follow(*m_globalShortcuts);
    m_windows = std::make_unique<QuickWindowDeck>(
        *m_engine, QVariantMap{{u"shell"_s, QVariant::fromValue<QObject*>(m_shell.get())},
                               {u"history"_s, QVariant::fromValue<QObject*>(m_history.get())},
                               {u"actions"_s, QVariant::fromValue<QObject*>(m_actions.get())},
                               {u"onboarding"_s, QVariant::fromValue<QObject*>(m_onboarding.get())},
                               {u"installer"_s, QVariant::fromValue<QObject*>(m_installer.get())},
                               {u"monitoring"_s, QVariant::fromValue<QObject*>(m_monitoring.get())},
                               {u"compress"_s, QVariant::fromValue<QObject*>(m_compress.get())},
                               {u"settings"_s, QVariant::fromValue<QObject*>(m_settings.get())}});
    m_shell->setWindows(m_windows.get());
    m_shell->observe(*m_triggers);
    connect(&installer, &InstallationManager::isMissingDependenciesChanged, m_shell.get(),
            &ShellModel::refreshContent);

    m_tray = std::make_unique<TrayMenu>(*m_shell);
    m_router = std::make_unique<UrlRouter>(timerScheduler(this));
    connect(&instance, &SingleInstance::messageReceived, this,
            [this](const InstanceMessage& message) {
                if (message.isReopen())
                    m_shell->reopen();
                else
                    m_router->route(message.targets);
            });

    // Every write, this process's own and other processes', is told key by key.
    PreferenceChanges::shared().follow();
    followPreferences();

    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qGuiApp, &QGuiApplication::lastWindowClosed, m_shell.get(),
            &ShellModel::lastWindowClosed);
    // A quit that did not go through the shell (the session ending) still leaves no tool
    // running and no partial file behind.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] {
        Watcher::shared().stopWatching();
        RunStopper::stopAndWait(everyQueue());
    });
}

// The watcher is shared and outlives this object, so it is stopped first and its pointers to the
// runner and the panel are cleared before those are destroyed.
Application::~Application() {
    Watcher::shared().stopWatching();
    Watcher::shared().setRunner(nullptr);
    Watcher::shared().setNotchPanel(nullptr);
    // The reverse of the order in finishLaunching: the window refers to the manager, and the
    // manager holds a pointer to the panel.
    m_dropZoneWindow.reset();
    m_dropZone.reset();
    m_notch.reset();
    // Windows go before the view-models they show.
    m_windows.reset();
    // Last of these, as the panel, the drop zone window and the deck were all made with this
    // engine. Left to the member order, the deck and the engine would outlive the view-models.
    m_engine.reset();
}

void Application::finishLaunching(const QStringList& targets) {
    // Did finish launching: the folder watcher with the stored list, then the windows.
    m_backgroundRunner = std::make_unique<QueueRunner>(JobQueue::background());
    Watcher& watcher = Watcher::shared();
    watcher.setRunner(m_backgroundRunner.get());
    watcher.setForegroundJobs([] { return JobQueue::mainWindow().jobs(); });

    // The progress panel shows the background runner's batches, whoever started them.
    NotchKit::Collaborators notchWith;
    notchWith.schedule = timerScheduler(this);
    notchWith.terminateRun = [this] {
        m_backgroundRunner->terminate();
    };
    notchWith.reveal = &FileRevealer::reveal;
    m_notch = std::make_unique<NotchKit>(m_engine.get(), notchWith);
    m_notch->follow(JobQueue::background());
    watcher.setNotchPanel(m_notch.get());
    // The Appearance screen previews a style on the real panel.
    connect(m_settings->appearance(), &AppearanceSettings::previewPanelRequested, m_notch.get(),
            [this](const QString& style) {
                m_notch->preview(parseRaw<NotchStyle>(style).value_or(NotchStyle::none));
            });
    // One process of the user watches at a time: while `ovalith watch` does, this one waits,
    // with no folders but handing over the jobs of ovalith:// commands all the same.
    watcher.startWatching({});
    // Once this process watches, folders added, edited or removed by `ovalith watch --add` or
    // another process apply at once, as they do for the command's own watcher.
    m_watchTurn = std::make_unique<WatchTurn>([] {
        Watcher::shared().startWatching(WatchSettings::read());
        Watcher::shared().followStoredList();
    });
    connect(m_watchTurn.get(), &WatchTurn::told, this,
            [](const QString& line) { qInfo("%ls", qUtf16Printable(line)); });
    // As `ovalith watch` does, a folder that starts being watched while following the list is
    // named on standard error.
    connect(&watcher, &Watcher::folderAdded, this, [](const QString& folder) {
        qInfo("Watching %ls", qUtf16Printable(ControlCharacters::escaped(folder)));
    });
    m_watchTurn->begin();

    // The drop zone: made in any session, watching drags only where X11 lets it.
    if (DropZoneSupport::isAvailable())
        m_drags = std::make_unique<XDragWatch>();
    DropZoneManager::Collaborators dropWith;
    dropWith.drags = m_drags.get();
    dropWith.runner = m_backgroundRunner.get();
    dropWith.panel = m_notch.get();
    dropWith.schedule = timerScheduler(this);
    dropWith.showWindow = [this] {
        m_dropZoneWindow->show();
        m_notch->raise();
    };
    dropWith.closeWindow = [this] {
        m_dropZoneWindow->close();
    };
    m_dropZone = std::make_unique<DropZoneManager>(dropWith);
    m_dropZoneWindow = std::make_unique<DropZoneWindow>(*m_engine, *m_dropZone);
    m_dropZone->followPreference();
    m_shell->finishLaunching();
    m_router->route(targets);
    // A failed save or a damaged list, also from reading at start-up, is told to the user.
    m_storeNotices = std::make_unique<StoreNoticeRelay>(
        StoreNotices::shared(),
        [](const QString& requestId, const QString& title, const QString& body) {
            Notifier::shared().post(requestId, title, body);
        });
    // Tools already installed on the system are used without asking (their locations land in
    // the store, which refreshes the main window's content).
    QThreadPool::globalInstance()->start([] { ToolLocator().adoptInstalledTools(); });
}

void Application::followPreferences() {
    m_preferenceFollowers = std::make_unique<PreferenceFollowers>();
    PreferenceFollowers& followers = *m_preferenceFollowers;
    // The history and its counters change with every result; they concern the history alone.
    const QStringList historyKeys{
        prefs::compressionHistories.keyString(), prefs::videoCompressed.keyString(),
        prefs::imageCompressed.keyString(),      prefs::gifConverted.keyString(),
        prefs::gifCompressed.keyString(),        prefs::sizeReduced.keyString()};
    followers.follow(historyKeys, [] { CompressionHistoryStore::shared().reload(); });
    // The global keys are grabbed again only when they are the ones that changed.
    followers.follow({QLatin1String(GlobalShortcuts::showMainWindowKey),
                      QLatin1String(GlobalShortcuts::togglePinKey)},
                     [this] { m_globalShortcuts->reload(); });
    // A new icon choice from the Appearance screen: windows, tray and the desktop entry follow.
    followers.follow({prefs::selectedAppIconName.keyString(), prefs::showMenuBarIcon.keyString()},
                     [this] {
                         followIconChoice();
                         m_tray->refresh();
                     });
    followers.follow({prefs::dropZoneEnabled.keyString()}, [this] {
        if (m_dropZone) // "Enable Drop Zone" switched on or off
            m_dropZone->followPreference();
    });
    followers.follow({prefs::pinMainWindowOnTop.keyString()}, [this] { m_shell->applyPin(); });
    // The main window's content (onboarding, tools), the compress view and the settings
    // screens read many keys: any but the history's.
    followers.followAllBut(historyKeys, [this] {
        m_shell->refreshContent();
        m_compress->refreshPreferences();
        m_settings->refresh();
    });
}

void Application::followIconChoice() {
    if (const std::optional<QVariant> icon =
            PreferenceStore::value(prefs::selectedAppIconName.keyString());
        icon && icon->toString() != m_iconChoice) {
        m_iconChoice = icon->toString();
        if (AppIcon::exists(m_iconChoice))
            AppIcon::apply(m_iconChoice);
    }
}
