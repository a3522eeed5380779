#pragma once

#include <QString>

// How long a job took, with the unit names written out: "1 second", "2 minutes, 5 seconds",
// "1 hour, 3 seconds". The time is rounded up to whole seconds first, so a job of 0.2 seconds
// reads "1 second"; units that are zero are left out, and no time at all reads "0 seconds".
namespace DurationText {
// In the user's language and locale, for showing.
QString format(double seconds);
// In English with the C locale, for what is kept (the history file): the same in every language.
QString stored(double seconds);
} // namespace DurationText
