#pragma once

#include "cli/VersionCommand.h"

// The command line: `ovalith COMMAND [ARGS]`, run by both programs (the desktop application
// falls back to it without a display).
namespace CommandLine {
int run(int argc, char** argv, const VersionCommand::BuildInfo& build);
} // namespace CommandLine
