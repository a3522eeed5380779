#pragma once

#include <QString>

// File sizes as people read them: decimal units (1 kB = 1000 bytes), the unit chosen by size,
// numbers in the user's locale. Whole bytes and kilobytes, one decimal for megabytes and two
// from gigabytes up, trailing zeros dropped: "999 bytes", "500 kB", "1.5 MB", "2 MB",
// "1.25 GB". Negative counts (a result larger than its input) keep their sign.
namespace ByteCountText {
// In the user's language and locale, for showing.
QString format(qint64 bytes);
// In English with the C locale, for what is kept (the history file): the same in every language.
QString stored(qint64 bytes);
// A kept text ("1.5 MB", from stored()) as format() shows it now: "1,5 MB" in German. A text
// in some other form (a record written by another program, say) is shown as it is.
QString shown(const QString& storedText);
} // namespace ByteCountText
