#pragma once

#include "cli/CliCommand.h"

// `ovalith watch`: compresses new files in the watched folders until SIGINT or SIGTERM, one
// result line per job; `--add`, `--remove` and `--list` manage the watched folders.
namespace WatchCommand {
int run(const CliContext& context);
QString help();
} // namespace WatchCommand
