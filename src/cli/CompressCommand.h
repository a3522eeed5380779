#pragma once

#include "cli/CliCommand.h"

// `ovalith compress [--set KEY=VALUE]... PATH...`: the main window's compress flow without a
// window.
namespace CompressCommand {
int run(const CliContext& context);
QString help();
} // namespace CompressCommand
