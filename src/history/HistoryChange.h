#pragma once

#include "history/CompressionHistory.h"
#include "history/HistoryCounters.h"

#include <QList>

#include <optional>

// One change to the stored history. Changes are kept as changes, not as resulting values, so
// that they can be applied again on top of what another process has stored meanwhile.
struct HistoryChange {
    HistoryCounters increments;
    // The "Keep compression history" switch, stored in the same step as the list it empties.
    std::optional<bool> setsShouldSave;
    bool clearsRecords = false;
    // Appended only while the history is kept. The switch is judged where the change is
    // applied: in the store, under its lock, with the value stored there at that moment.
    QList<CompressionHistory> appended;

    struct Effect {
        bool listChanged = false;
        bool appendsDropped = false; // the history was not kept
    };

    // The one rule for applying a change, used both for the in-memory view and for the store.
    // `keeping` is the switch before the change and after it.
    Effect applyTo(QList<CompressionHistory>& records, HistoryCounters& counters,
                   bool& keeping) const {
        Effect effect;
        counters += increments;
        if (setsShouldSave)
            keeping = *setsShouldSave;
        if (clearsRecords && !records.isEmpty()) {
            records.clear();
            effect.listChanged = true;
        }
        if (!appended.isEmpty()) {
            if (keeping) {
                records.append(appended);
                effect.listChanged = true;
            } else {
                effect.appendsDropped = true;
            }
        }
        return effect;
    }
};
