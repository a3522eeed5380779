/*
 * Compares the memory a picture's pixels would take with Qt's allocation limit, and blames the
 * size only when it exceeds that limit.
 */
#include "codecs/DecodeFailure.h"

#include <QCoreApplication>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace DecodeFailure {

QString describe(const QString& path, const QString& fallback) {
    const QSize size = QImageReader(path).size();
    const int limitMegabytes = QImageReader::allocationLimit();
    // A limit of 0 means that Qt sets none, so size cannot be the cause.
    if (!size.isValid() || limitMegabytes <= 0)
        return fallback;
    // What the reader would allocate for it: four bytes a pixel, as Qt counts.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    // With a limit of 256 MB, 20000 × 10000 pixels need 800,000,000 bytes against 268,435,456. The
    // message rounds up to 763 MB, so the need shown is always above the limit.
    if (bytes <= qint64(limitMegabytes) * 1024 * 1024)
        return fallback;
    return QCoreApplication::translate(
               "DecodeFailure",
               "The image is too large to read: %1 × %2 pixels need %3 MB, and the image reader's "
               "limit is %4 MB")
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
        .arg(limitMegabytes);
}

} // namespace DecodeFailure
