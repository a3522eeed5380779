#pragma once

#include "model/Job.h"

#include <optional>

// Rules that keep a run from losing anything: inputs are checked before a tool sees them, a
// result never lands on a file that appeared after the job was made, and only the job's own
// partial result is ever removed.
namespace OutputGuard {
// A clear reason why the input cannot be used, or nothing when it looks usable.
std::optional<QString> inputProblem(const Job& job);
// Moves the job's output to the next free collision name when something now exists there.
void claimFreshOutput(Job& job);
// Removes the job's (partial) result, never the input itself.
void removePartialResult(const Job& job);
// The same output type at the next lower quality, for the retry rule.
std::optional<OutputType> loweredOutputType(const OutputType& type);
} // namespace OutputGuard
