/*
 * Swaps the desktop services for recorders that share one Log. Each call a recorder receives
 * becomes a string in `calls`, and URLs are also kept in their own lists. A test calls install()
 * first, runs the code under test, then looks at the Log.
 */
#include "support/FakeDesktop.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using Log = FakeDesktop::Log;

// Takes the mutex itself, so no caller may hold it: QMutex is not recursive, and a second lock
// would hang.
void record(Log& log, const QString& call) {
    QMutexLocker lock(&log.mutex);
    log.calls.append(call);
}

struct Sleep : SleepInhibitor {
    std::shared_ptr<Log> log;
    void inhibit(const QString&) override { record(*log, u"inhibit"_s); }
    void uninhibit() override { record(*log, u"uninhibit"_s); }
};

struct Launcher : LauncherProgress {
    std::shared_ptr<Log> log;
    void reset() override { record(*log, u"launcher:reset"_s); }
    // A badge of 3 is recorded as "launcher:setUp 3", no badge as "launcher:setUp -".
    void setUp(std::optional<int> badge) override {
        record(*log, u"launcher:setUp "_s + (badge ? QString::number(*badge) : u"-"_s));
    }
    void setProgress(double fraction) override {
        record(*log, u"launcher:progress "_s + QString::number(fraction));
    }
    void clear() override { record(*log, u"launcher:clear"_s); }
};

struct Clipboard : ClipboardWriter {
    std::shared_ptr<Log> log;
    void clear() override {
        record(*log, u"clipboard:clear"_s);
        // Locked only after record() has returned and released the same mutex.
        QMutexLocker lock(&log->mutex);
        log->clipboardURLs.clear();
    }
    void writeFileURLs(const QList<QUrl>& urls) override {
        record(*log, u"clipboard:write"_s);
        QMutexLocker lock(&log->mutex);
        log->clipboardURLs = urls;
    }
};

struct FakeWorkspace : Workspace {
    std::shared_ptr<Log> log;
    bool openUrl(const QUrl& url) override {
        record(*log, u"open "_s + url.toString());
        QMutexLocker lock(&log->mutex);
        log->openedURLs.append(url);
        return true;
    }
};

} // namespace

QStringList FakeDesktop::Log::calledWith(const QString& prefix) {
    QMutexLocker lock(&mutex);
    QStringList matching;
    for (const QString& call : std::as_const(calls))
        if (call.startsWith(prefix))
            matching.append(call);
    return matching;
}

// Each recorder holds a share of the Log, which therefore stays valid for as long as a recorder
// does.
void FakeDesktop::install() {
    auto sleep = std::make_shared<Sleep>();
    sleep->log = log;
    auto launcher = std::make_shared<Launcher>();
    launcher->log = log;
    auto clipboard = std::make_shared<Clipboard>();
    clipboard->log = log;
    auto workspace = std::make_shared<FakeWorkspace>();
    workspace->log = log;
    DesktopServices::install(sleep, launcher, clipboard, workspace);
}
