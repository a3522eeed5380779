#pragma once

#include "engine/JobQueue.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <functional>

// A job queue whose "tool" is ovalith-fake-tool, told per job what to do, so the queue's own
// logic (retries, clean-up, terminate, failures) can be tested without real encoders.
class FakeToolQueue : public JobQueue {
public:
    explicit FakeToolQueue(RunPolicy policy = RunPolicy::mainWindow());

    // Extra fake-tool arguments for a job; "--out <output>" is always added.
    std::function<QStringList(const Job&)> toolArguments = [](const Job&) {
        return QStringList();
    };
    std::optional<QString> buildMessage;
    // The settings each command was built with, in order (written by the workers of every queue
    // that uses these commands, read after the runs).
    mutable QList<RunSettings> settingsSeen;
    mutable QMutex settingsSeenMutex;

    // The same stand-in commands, for another queue.
    CommandBuilder commands() const;
    static QString toolPath();
};

namespace RunnerHarness {
// Starts a run and waits (with a running event loop) until it has finished.
QList<JobPtr> runToEnd(JobQueue& manager, int timeoutMs = 60000);
// Lines in the fake tool's record file: how many times it ran.
int runCount(const QString& recordFile);
} // namespace RunnerHarness
