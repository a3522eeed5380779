#include "storage/WriteFailure.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace WriteFailure {

QString cause(int errorNumber) {
    if (errorNumber == EFBIG)
        return QCoreApplication::translate("WriteFailure", "The file size limit was reached");
    if (errorNumber == 0) // a writer that failed without saying why: a short write
        return QCoreApplication::translate("WriteFailure", "The data could not be written in full");
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace WriteFailure
