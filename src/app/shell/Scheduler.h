#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs a task on the main thread after a delay. The application passes timers; tests pass a
// scheduler they fire themselves, so no test waits for real time.
using Scheduler = std::function<void(int delayMs, std::function<void()> task)>;

inline Scheduler timerScheduler(QObject* context) {
    return [context](int delayMs, std::function<void()> task) {
        QTimer::singleShot(delayMs, context, std::move(task));
    };
}
