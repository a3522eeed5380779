#pragma once

#include "engine/Job.h"
#include "history/CompressionHistory.h"
#include "platform/UsageAnalytics.h"

#include <optional>

// Records a finished job: the usage signals, the lifetime counters and the history list. Called
// once for each job the runners tell of (HistoryRecording), after the input clean-up, so the
// output measured is the final file at its final path.
namespace ResultsStep {

// What a successful job adds.
struct Outcome {
    OutputKind kind = OutputKind::video;
    qint64 reduced = 0; // input size minus output size; negative when the result grew
    UsageParameters parameters;
    CompressionHistory record;
};

// Called once the job's last step is done. A failed job only sends "compress.error"; a job
// without an output of positive size records nothing. Otherwise the counters and the list are
// updated on the history store's thread: at once when called there, else by a task queued there
// that the caller does not wait for.
void record(const JobPtr& job);

// The measuring part of record(): nothing when the job records nothing.
std::optional<Outcome> measure(const Job& job);
// The main thread's part: counters, the finish signal and, when the history is kept, the
// record. Conversions to GIF are counted but never listed.
void apply(const Outcome& outcome);

} // namespace ResultsStep
