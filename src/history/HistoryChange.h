#pragma once

#include "history/CompressionHistory.h"
#include "history/HistoryCounters.h"

#include <QList>

#include <optional>

// One change to the stored history: counters to add, and records to append, after the list is
// emptied when `clearsRecords` is set. Changes are kept as changes, not as resulting values,
// so that they can be applied again on top of what another process has stored meanwhile.
struct HistoryChange {
    HistoryCounters increments;
    bool clearsRecords = false;
    QList<CompressionHistory> appended;
    // The "Keep compression history" switch, written in the same step as the list it empties.
    std::optional<bool> setsShouldSave;

    // The one rule for applying a change, used both for the in-memory view and for the store.
    // Returns whether the list changed.
    bool applyTo(QList<CompressionHistory>& records, HistoryCounters& counters) const {
        counters += increments;
        bool changed = false;
        if (clearsRecords && !records.isEmpty()) {
            records.clear();
            changed = true;
        }
        if (!appended.isEmpty()) {
            records.append(appended);
            changed = true;
        }
        return changed;
    }
};
