#pragma once

#include "cli/CliCommand.h"

// `ovalith open URL|FILE...`: what the desktop does with URLs and files handed to it, without
// a window: the jobs they describe run on the background runner, one result line each.
namespace OpenCommand {
int run(const CliContext& context);
QString help();
// Whether a bare first argument is something to open (an "ovalith:" or "file:" URL, or an
// existing path), as the desktop passes them: `ovalith URL`, `ovalith FILE`.
bool isOpenTarget(const QByteArray& argument);
} // namespace OpenCommand
