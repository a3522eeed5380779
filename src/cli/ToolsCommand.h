#pragma once

#include "cli/CliCommand.h"
#include "tools/ExternalTool.h"

class InstallationManager;

// `ovalith tools [status|install|reinstall] [--server URL]`: the tool installer without a
// window, for headless machines and scripts.
namespace ToolsCommand {
int run(const CliContext& context);
// The same with a given installer (tests give one that trusts their own server).
int run(const CliContext& context, InstallationManager& installer);
QString help();
// The first line the tool at `path` prints about its version; empty when it does not answer.
QString versionOf(ExternalTool tool, const QString& path);
} // namespace ToolsCommand
