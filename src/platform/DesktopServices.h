#pragma once

#include "storage/FileStamp.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The desktop facilities the runners touch. Each is a small interface so the core runs
// headless: the real ones speak D-Bus or Qt's GUI classes and do nothing where the session
// offers no such service; tests install recording stand-ins.

class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    virtual void inhibit(const QString& reason) = 0;
    virtual void uninhibit() = 0;
};

// The progress bar and count badge on the application's launcher icon.
class LauncherProgress {
public:
    virtual ~LauncherProgress() = default;
    virtual void reset() = 0;
    virtual void setUp(std::optional<int> badgeCount) = 0;
    virtual void setProgress(double fraction) = 0;
    virtual void clear() = 0;
};

class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    virtual void clear() = 0;
    virtual void writeFileURLs(const QList<QUrl>& urls) = 0;
};

class Workspace {
public:
    virtual ~Workspace() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Moves a file or folder to the Trash of its own file system (see Trash); nothing on
    // success, otherwise why it stayed where it was. With `expected`, only that very file goes
    // (same inode, size and modification time).
    virtual std::optional<QString> trash(const QString& path,
                                         const std::optional<FileStamp>& expected);
    bool moveToTrash(const QString& path) { return !trash(path, std::nullopt); }
};

namespace DesktopServices {
SleepInhibitor& sleepInhibitor();
LauncherProgress& launcherProgress();
ClipboardWriter& clipboard();
Workspace& workspace();

// Replaces the services; any argument left null keeps the current one.
void install(std::shared_ptr<SleepInhibitor> sleep, std::shared_ptr<LauncherProgress> launcher,
             std::shared_ptr<ClipboardWriter> clipboard, std::shared_ptr<Workspace> workspace);
void restoreDefaults();
} // namespace DesktopServices

// One assertion for the whole application, shared by both queues: taken when a run starts and
// none is held, released when a run ends.
namespace DisplaySleepAssertion {
void acquire();
void release();
bool isHeld();
} // namespace DisplaySleepAssertion
