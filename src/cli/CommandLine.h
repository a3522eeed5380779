#pragma once

#include "cli/VersionCommand.h"

#include <QString>

// The command line: `ovalith COMMAND [ARGS]`, run by both programs (the desktop application
// falls back to it without a display).
namespace CommandLine {
int run(int argc, char** argv, const VersionCommand::BuildInfo& build);
// The text of `ovalith --help`: the commands, each with its arguments and what it does.
QString usage();
} // namespace CommandLine
