#pragma once

#include "process/BuiltCommand.h"
#include "process/CommandlineHelper.h"

#include <QStringList>

// What a failed tool run tells the user. Tools often end with a line that says only that they
// failed (ffmpeg's "Conversion failed!"); the reason (an odd picture size, a full disk, a
// folder that cannot be written, a name too long) is a line or two before it.
namespace ToolFailureText {

// The job's error for a tool run that did not succeed.
QString describe(const ProcessOutcome& outcome, const BuiltCommand& command);

// The line among the tool's last words that says why it failed, without the "[libx264 @
// 0x...]" prefix ffmpeg gives its components' lines; empty when the tool said nothing.
QString reason(const QStringList& lines);

} // namespace ToolFailureText
