#pragma once

#include "cli/CliCommand.h"

// `ovalith history [--json]`: the lifetime counters and the history list, newest first, as the
// history window shows them; --json prints them for scripts.
namespace HistoryCommand {
int run(const CliContext& context);
QString help();
} // namespace HistoryCommand
