#include "engine/TransparentExport.h"

using namespace Qt::Literals::StringLiterals;

namespace TransparentExport {

std::variant<BuiltCommand, QString> prepare(const Job&) {
    return u"Transparent video export is not available in this build. Choose WebM to keep "
           u"transparency."_s;
}

} // namespace TransparentExport
