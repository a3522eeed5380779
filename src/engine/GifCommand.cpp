/*
 * Ignores the job and returns a command carrying only an explanatory message.
 */
#include "engine/GifCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace GifCommand {

BuiltCommand build(const Job&) {
    return {{}, {}, u"Gif compression is not available in this build"_s};
}

} // namespace GifCommand
