#pragma once

#include "app/shell/Scheduler.h"
#include "app/shell/WindowDeck.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// A scheduler the test fires by hand: nothing runs until the test says the time has come.
struct ManualScheduler {
    std::vector<std::pair<int, std::function<void()>>> pending;

    Scheduler scheduler() {
        return [this](int delayMs, std::function<void()> task) {
            pending.emplace_back(delayMs, std::move(task));
        };
    }
    // Runs every task scheduled so far; returns their delays.
    QList<int> fireAll() {
        QList<int> delays;
        auto tasks = std::exchange(pending, {});
        for (auto& [delay, task] : tasks) {
            delays.append(delay);
            task();
        }
        return delays;
    }
};

// Records what the shell asks of the windows.
struct RecordingDeck : WindowDeck {
    QStringList calls;
    bool visible = false;

    bool anyWindowVisible() const override { return visible; }
    void showWindow(Window window) override {
        visible = true;
        calls.append(window == Window::main      ? QStringLiteral("show main")
                     : window == Window::history ? QStringLiteral("show history")
                                                 : QStringLiteral("show settings"));
    }
    void hideAll() override {
        visible = false;
        calls.append(QStringLiteral("hide all"));
    }
    void setTaskbarEntry(bool shown) override {
        calls.append(shown ? QStringLiteral("taskbar on") : QStringLiteral("taskbar off"));
    }
    void setPinned(bool onTop) override {
        calls.append(onTop ? QStringLiteral("pinned") : QStringLiteral("unpinned"));
    }
};
