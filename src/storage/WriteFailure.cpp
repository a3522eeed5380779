#include "storage/WriteFailure.h"

#include <cerrno>
#include <cstring>

namespace WriteFailure {

QString cause(int errorNumber) {
    if (errorNumber == EFBIG)
        return QStringLiteral("The file size limit was reached");
    if (errorNumber == 0) // a writer that failed without saying why: a short write
        return QStringLiteral("The data could not be written in full");
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace WriteFailure
