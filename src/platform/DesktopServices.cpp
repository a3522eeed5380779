/*
 * Holds the process's current desktop services and the single flag that says whether sleep is
 * being prevented. The registry is built with the real services on first use; install() can swap
 * some of them and restoreDefaults() brings fresh ones back. One mutex guards the pointers and the
 * flag. The accessors hold it only while looking up a service, but the sleep functions keep it
 * during the call to the inhibitor.
 */
#include "platform/DesktopServices.h"

#include "platform/DBusDesktop.h"
#include "platform/Trash.h"

#include <QCoreApplication>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Registry {
    QMutex mutex;
    std::shared_ptr<SleepInhibitor> sleep;
    std::shared_ptr<LauncherProgress> launcher;
    std::shared_ptr<ClipboardWriter> clipboard;
    std::shared_ptr<Workspace> workspace;
    // Records that acquire() was called without a release() since, not that the desktop granted
    // the request.
    bool sleepHeld = false;

    void setDefaults() {
        sleep = std::make_shared<DBusSleepInhibitor>();
        launcher = std::make_shared<DBusLauncherProgress>();
        clipboard = std::make_shared<GuiClipboardWriter>();
        workspace = std::make_shared<DesktopWorkspace>();
    }
};

Registry& registry() {
    // Initialisation of a function-local static is thread-safe, so concurrent first calls still
    // build one registry.
    static Registry* instance = [] {
        auto* r = new Registry; // lives until exit; services may be used during shutdown
        r->setDefaults();
        return r;
    }();
    return *instance;
}

// The member pointer selects the service, so the four accessors share one locked lookup.
template <typename T> T& current(std::shared_ptr<T> Registry::*member) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return *(r.*member);
}

} // namespace

namespace DesktopServices {

SleepInhibitor& sleepInhibitor() {
    return current(&Registry::sleep);
}
LauncherProgress& launcherProgress() {
    return current(&Registry::launcher);
}
ClipboardWriter& clipboard() {
    return current(&Registry::clipboard);
}
Workspace& workspace() {
    return current(&Registry::workspace);
}

void install(std::shared_ptr<SleepInhibitor> sleep, std::shared_ptr<LauncherProgress> launcher,
             std::shared_ptr<ClipboardWriter> clipboard, std::shared_ptr<Workspace> workspace) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (sleep)
        r.sleep = std::move(sleep);
    if (launcher)
        r.launcher = std::move(launcher);
    if (clipboard)
        r.clipboard = std::move(clipboard);
    if (workspace)
        r.workspace = std::move(workspace);
}

void restoreDefaults() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.setDefaults();
    // The new inhibitor holds nothing; with the flag still set, the next acquire() would return
    // early.
    r.sleepHeld = false;
}

} // namespace DesktopServices

namespace DisplaySleepAssertion {

void acquire() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.sleepHeld)
        return;
    r.sleepHeld = true;
    // Runs with the mutex held, which keeps the flag and the inhibitor in step. The mutex is not
    // recursive, so an inhibitor must not call back into these functions.
    r.sleep->inhibit(
        QCoreApplication::translate("DesktopServices", "Preventing sleep while compressing"));
}

void release() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.sleepHeld)
        return;
    r.sleepHeld = false;
    r.sleep->uninhibit();
}

bool isHeld() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.sleepHeld;
}

} // namespace DisplaySleepAssertion

std::optional<QString> Workspace::trash(const QString& path,
                                        const std::optional<FileStamp>& expected) {
    // The outcome is turned round for callers: an empty optional means success, a string is the
    // error.
    const Trash::Outcome outcome = Trash::move(path, expected);
    if (outcome.moved)
        return std::nullopt;
    return outcome.error;
}
