#include "history/ByteCountText.h"

#include <QLocale>

namespace ByteCountText {

QString format(qint64 bytes) {
    const QLocale locale;
    if (bytes < 0)
        return locale.negativeSign() + locale.formattedDataSize(-bytes, 1, QLocale::DataSizeSIFormat);
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace ByteCountText
