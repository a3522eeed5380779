#include "history/HistoryCounters.h"

#include "model/Preferences.h"

#include <array>
#include <utility>

namespace {

using Field = qint64 HistoryCounters::*;

const std::array<std::pair<const Preference<qint64>*, Field>, 5>& fields() {
    static const std::array<std::pair<const Preference<qint64>*, Field>, 5> table{{
        {&prefs::videoCompressed, &HistoryCounters::videoCompressed},
        {&prefs::imageCompressed, &HistoryCounters::imageCompressed},
        {&prefs::gifConverted, &HistoryCounters::gifConverted},
        {&prefs::gifCompressed, &HistoryCounters::gifCompressed},
        {&prefs::sizeReduced, &HistoryCounters::sizeReduced},
    }};
    return table;
}

} // namespace

HistoryCounters& HistoryCounters::operator+=(const HistoryCounters& other) {
    for (const auto& [preference, field] : fields())
        this->*field += other.*field;
    return *this;
}

HistoryCounters HistoryCounters::read() {
    HistoryCounters counters;
    for (const auto& [preference, field] : fields())
        counters.*field = preference->read();
    return counters;
}

void HistoryCounters::writeChangesSince(const HistoryCounters& before) const {
    for (const auto& [preference, field] : fields())
        if (this->*field != before.*field)
            preference->write(this->*field);
}
