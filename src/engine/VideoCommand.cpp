/*
 * Answers every video job with a message and no program.
 */
#include "engine/VideoCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace VideoCommand {

BuiltCommand build(const Job&) {
    return {{}, {}, u"Video compression is not available in this build"_s};
}

} // namespace VideoCommand
