#pragma once

#include "engine/JobManager.h"

#include <QHash>
#include <QStringList>

#include <functional>

// A job runner whose "tool" is ovalith-fake-tool, told per job what to do, so the runner's own
// logic (retries, clean-up, terminate, failures) can be tested without real encoders.
class FakeToolJobManager : public JobManager {
public:
    // Extra fake-tool arguments for a job; "--out <output>" is always added.
    std::function<QStringList(const Job&)> toolArguments = [](const Job&) {
        return QStringList();
    };
    std::optional<QString> buildMessage;
    // The settings each command was built with, in order (written by the worker, read after the
    // run).
    mutable QList<RunSettings> settingsSeen;

    BuiltCommand buildProcess(const Job& job, const RunSettings& settings) const override;
    static QString toolPath();
};

namespace RunnerHarness {
// Starts a run and waits (with a running event loop) until it has finished.
QList<JobPtr> runToEnd(JobManager& manager, int timeoutMs = 60000);
// Lines in the fake tool's record file: how many times it ran.
int runCount(const QString& recordFile);
} // namespace RunnerHarness
