#pragma once

#include "engine/BuiltCommand.h"
#include "model/Job.h"

// The tool command line for video jobs, built from the job and the current preferences.
namespace VideoCommand {
BuiltCommand build(const Job& job);
}
