#pragma once

#include <QString>

// File sizes as people read them: decimal units (1 kB = 1000 bytes), the unit chosen by size.
namespace ByteCountText {
QString format(qint64 bytes);
}
