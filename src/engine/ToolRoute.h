#pragma once

#include "commands/ProgressReader.h"
#include "engine/Job.h"
#include "process/BuiltCommand.h"

#include <functional>
#include <optional>

class ProcessHandle;

// The part of a job both queues do the same way: run the tool, feed its output to the
// progress reader, judge how it ended, and tell whether the result came out no smaller than
// the input so the job should run again at a lower quality.
namespace ToolRoute {

struct Hooks {
    std::function<void(ProcessHandle*)> processStarted; // null again once the tool has ended
    std::function<bool()> shouldStop;
    std::function<void(double)> progress; // a fraction read from a chunk, on the worker thread
};

struct Outcome {
    std::optional<QString> error;
    bool runAgainAtLowerQuality = false; // the job's quality has been lowered already
};

// The status a job shows before its tool reports any progress.
QString initialStatus(OutputKind kind, const QString& lowerInputExtension, bool isRetry);

// `retry` says whether this kind of job gets the lower-quality retry in this queue.
Outcome run(Job& job, const BuiltCommand& command, const std::optional<ProgressReader>& reader,
            bool retry, const Hooks& hooks);

} // namespace ToolRoute
