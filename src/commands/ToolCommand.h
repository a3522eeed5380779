#pragma once

#include "commands/CommandTarget.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

// The tool command for any result made by a tool: ffmpeg for videos and most images,
// pngquant for PNGs, the GIF encoder for GIFs. Launches nothing.
namespace ToolCommand {
BuiltCommand build(const CommandTarget& target, const RunSettings& settings);
} // namespace ToolCommand
