#pragma once

#include "cli/CliCommand.h"
#include "engine/Job.h"

#include <QList>

// What `compress --dry-run` and `open --dry-run` share: tools adopted for the run alone, and the
// jobs shown as plans instead of run.
namespace DryRun {
// The tools a run would adopt, for this process only: a preview writes no preference.
void adoptInstalledToolsForThisRun();
// Prints each job's plan and a summary; `refused` inputs count as failed. The exit status.
int showPlans(const CliContext& context, const QList<JobPtr>& jobs, bool json, int refused);
} // namespace DryRun
