#pragma once

#include "platform/DesktopServices.h"

#include <optional>

// The freedesktop implementations. Without a session bus (or without a service answering on
// it) each call quietly does nothing.

class DBusSleepInhibitor final : public SleepInhibitor {
public:
    void inhibit(const QString& reason) override;
    void uninhibit() override;

private:
    std::optional<uint> m_cookie;
};

// Unity's launcher-entry signal, understood by the Ubuntu dock, KDE's task manager and others.
class DBusLauncherProgress final : public LauncherProgress {
public:
    void reset() override;
    void setUp(std::optional<int> badgeCount) override;
    void setProgress(double fraction) override;
    void clear() override;
};

class GuiClipboardWriter final : public ClipboardWriter {
public:
    void clear() override;
    void writeFileURLs(const QList<QUrl>& urls) override;
};

class DesktopWorkspace final : public Workspace {
public:
    bool openUrl(const QUrl& url) override;
};
