/*
 * Passes a target to the video, image or GIF builder by its output kind; only the video builder
 * gets the whole run settings, the others get settings.tools.
 */
#include "commands/ToolCommand.h"

#include "commands/GifCommand.h"
#include "commands/ImageCommand.h"
#include "commands/VideoCommand.h"

namespace ToolCommand {

BuiltCommand build(const CommandTarget& target, const RunSettings& settings) {
    switch (kindOf(target.type)) {
    case OutputKind::video:
        return VideoCommand::build(target, settings);
    case OutputKind::image:
        return ImageCommand::build(target, settings.tools);
    case OutputKind::gif:
    case OutputKind::gifCompress:
        return GifCommand::build(target, settings.tools);
    }
    return {};
}

} // namespace ToolCommand
