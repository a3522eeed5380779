#pragma once

#include "engine/BuiltCommand.h"
#include "model/Job.h"

// The tool command line for gif jobs, built from the job and the current preferences.
namespace GifCommand {
BuiltCommand build(const Job& job);
}
