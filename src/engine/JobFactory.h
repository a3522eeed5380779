#pragma once

#include "engine/Job.h"
#include "model/OptionSet.h"

#include <QUrl>

// The one way jobs are made from options: the file's kind picks its output type, and the
// options place and name its result.
namespace JobFactory {
JobPtr make(const QUrl& input, const OptionSet& options, JobSetUp setUp = JobSetUp::full);
} // namespace JobFactory
