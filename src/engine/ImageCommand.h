#pragma once

#include "engine/BuiltCommand.h"
#include "model/Job.h"

// The tool command line for image jobs, built from the job and the current preferences.
namespace ImageCommand {
BuiltCommand build(const Job& job);
}
