#pragma once

#include "cli/CliCommand.h"

#include <QStringList>

// `ovalith compress [--set KEY=VALUE]... PATH...`: the main window's compress flow without a
// window.
namespace CompressCommand {
int run(const CliContext& context);
QString help();
// Every option spelling `compress` accepts, for shell completion.
QStringList optionNames();
} // namespace CompressCommand
