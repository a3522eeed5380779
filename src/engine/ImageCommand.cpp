#include "engine/ImageCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace ImageCommand {

BuiltCommand build(const Job&) {
    return {{}, {}, u"Image compression is not available in this build"_s};
}

} // namespace ImageCommand
