#pragma once

#include "platform/DesktopServices.h"

#include <QMutex>
#include <QStringList>

#include <memory>

// Records what the runners ask of the desktop, instead of asking it. The Trash is the real
// freedesktop Trash inside the test's own data folder.
struct FakeDesktop {
    struct Log {
        QMutex mutex;
        QStringList calls; // "inhibit", "uninhibit", "launcher:setUp 3", "clipboard:clear", ...
        QList<QUrl> clipboardURLs;
        QList<QUrl> openedURLs;
        QStringList calledWith(const QString& prefix);
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();

    // Installs the recorders for the current test (the test environment restores defaults).
    void install();
};
