#pragma once

#include "engine/Job.h"

class StagingFolders;

#include <functional>
#include <optional>
#include <variant>

// Rules that keep a run from losing anything: inputs are checked before a tool sees them, a
// result is written under a private name and takes its final name only when complete, never
// over a file that is already there, and only the job's own partial result is ever removed.
namespace OutputGuard {
// A clear reason why the input cannot be used, or nothing when it looks usable.
std::optional<QString> inputProblem(const Job& job);
// Moves the job's output to the next free collision name when something now exists there, or
// the name is one `isClaimed` says another job of the run holds.
void claimFreshOutput(Job& job, const std::function<bool(const QString&)>& isClaimed = {});

// Where a job writes while it runs: the run's hidden folder beside the final name, so two runs
// on the same input (two commands, the application and a watched folder) never write the same
// file, and nobody sees a half-written result under the final name.
struct Staging {
    QString folder; // the run's private folder
    QUrl finalURL;  // where the result goes when it is complete
};
// Points the job's output into the private folder there of the run's slot `slot`; the reason
// when none can be made.
std::variant<Staging, QString> stage(Job& job, StagingFolders& folders, int slot = 0);
// Moves the complete result to its final name, or to the next free "name N" when that name was
// taken meanwhile, never replacing anything; the job's output then names it. The error when the
// result cannot be moved there (the result is then removed).
std::optional<QString> publish(Job& job, const Staging& staging, StagingFolders& folders);
// Removes whatever the job wrote; its output names the final location again.
void discard(Job& job, const Staging& staging, StagingFolders& folders);
// How the user's input differs from what the job read as it started (its size, time or file),
// or nothing when it is the same.
std::optional<QString> inputChange(const Job& job);
// Removes the job's (partial) result, never the input itself.
void removePartialResult(const Job& job);
// The same output type at the next lower quality, for the retry rule.
std::optional<OutputType> loweredOutputType(const OutputType& type);
} // namespace OutputGuard
