#pragma once

#include "engine/Job.h"
#include "model/OptionSet.h"

#include <QList>
#include <QUrl>

// The one way jobs are made from options: the file's kind picks its output type, and the
// options place and name its result.
namespace JobFactory {
JobPtr make(const QUrl& input, const OptionSet& options, JobSetUp setUp = JobSetUp::full);

// One job per supported input, in order; a file named twice (however it is named) is one job.
// Unsupported files have no job kind and are skipped. The batch is named at one moment.
// `namesOnly` settles the names without touching the disk, for a preview of a run.
QList<JobPtr> makeJobs(const QList<QUrl>& inputs, const OptionSet& options,
                       JobSetUp setUp = JobSetUp::full);
} // namespace JobFactory
