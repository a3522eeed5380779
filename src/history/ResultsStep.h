#pragma once

#include "model/Job.h"

// Records a finished job: counters, the history list and the usage signals.
namespace ResultsStep {
void record(const JobPtr& job);
}
