#pragma once

#include "history/CompressionHistory.h"
#include "history/HistoryChange.h"
#include "history/HistoryCounters.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

// The history list and the lifetime counters as the main thread sees them, kept in memory and
// written back to the preference store in the background.
//
// A change is applied to the in-memory view at once, so the main thread never decodes or
// encodes the whole list, and is handed to a writer thread. The writer applies the changes
// waiting for it in one update of the store (under its lock): it re-reads what is stored,
// applies the changes on top and writes the result. When it finds that another process changed
// the store meanwhile, it hands the stored state back, and the view becomes that state plus the
// changes not written yet. Nothing recorded is lost when the process ends normally: the shared
// store writes everything pending when the application object goes away.
//
// Recording costs the same however long the history is: new records are appended to the
// stored file without reading it, and the stored list is read only once somebody asks for it
// (records(), isLoaded(), flush(), reload(), or a connection to recordsChanged or loaded). A
// process that only records jobs, like the command line, never reads it.
//
// A write that fails (a full disk) changes nothing stored; it is told through StoreNotices and
// the view goes back to what is stored. A stored list that does not decode reads as empty and
// is moved aside to a dated backup file before anything is written (told once the same way).
//
// Lives on the main thread; every member function is for the main thread.
class CompressionHistoryStore : public QObject {
    Q_OBJECT
public:
    // Starts reading the store in the background; see isLoaded().
    explicit CompressionHistoryStore(QObject* parent = nullptr);
    // Writes everything pending before it goes.
    ~CompressionHistoryStore() override;

    // The one instance the application shares, on the main thread whichever thread asks first.
    static CompressionHistoryStore& shared();

    // Whether the stored list has been read at least once. Before that the view holds only
    // the changes made in this process.
    bool isLoaded() const;
    // Oldest first.
    const QList<CompressionHistory>& records() const;
    HistoryCounters counters() const { return m_counters; }

    void apply(const HistoryChange& change);

    // The "Keep compression history" switch as last read from the store, with the changes made
    // here since. Turning it off also empties the list; the counters stay. Records appended
    // while it is off are counted but not listed; the store judges that again when it writes,
    // by the switch stored at that moment, which decides.
    bool shouldSaveCompressionHistory() const { return m_keeping; }
    void setShouldSaveCompressionHistory(bool on);

    // Reads the store again in the background (for changes other processes made).
    void reload();
    // Blocks until every change so far is stored and the view shows the stored state.
    void flush();
    // Blocks until every change so far is stored (or has failed), without reading the list.
    void waitUntilStored();
    // For the end of a process: if the shared store was made, runs its queued tasks and waits
    // until they are stored. Does nothing otherwise.
    static void storeSharedChanges();

signals:
    void recordsChanged();
    void countersChanged();
    void shouldSaveCompressionHistoryChanged(bool on);
    void loaded();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    class Writer;
    struct Unconfirmed {
        quint64 sequence;
        HistoryChange change;
    };

    void adoptStored();
    void dropConfirmed();
    void wantRecords() const;

    std::unique_ptr<Writer> m_writer;
    QList<CompressionHistory> m_records;
    HistoryCounters m_counters;
    bool m_keeping = true;
    bool m_loaded = false;
    mutable std::atomic<bool> m_recordsWanted = false;
    quint64 m_lastSequence = 0;
    QList<Unconfirmed> m_unconfirmed; // applied to the view, not yet known to be stored
};
