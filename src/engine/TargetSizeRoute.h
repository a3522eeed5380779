#pragma once

#include "engine/Job.h"
#include "engine/fit/FitTrials.h"
#include "settings/RunSettings.h"

#include <optional>

// The route of jobs with a target size: trial encodes in the job's staging folder, through the
// same tools as every other job, until the best result that fits is found; that one becomes the
// job's output. An input that already fits is compressed as usual (the queue's ordinary route),
// and so is a result of a format no search handles, with a note either way. A budget no result
// can meet fails the job with the smallest size reached: nothing is written and the input stays.
namespace TargetSizeRoute {

using Hooks = FitTrials::Hooks;

// Whether the job asks for a target size.
bool applies(const Job& job);

struct Outcome {
    bool searched = false;        // false: the ordinary route is to run
    std::optional<QString> error; // when searched: the job's error, nothing on success
};
Outcome run(Job& job, const RunSettings& settings, const Hooks& hooks);

// The job's error for a budget that was not met.
QString tooSmallMessage(TargetSize target, qint64 smallestBytes);

} // namespace TargetSizeRoute
