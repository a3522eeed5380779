#pragma once

#include "automation/FolderListing.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// Watches one folder and reports each file that appears in it, by full path, once it is
// complete. It knows nothing of media or settings.
//
// A name appears when it is created, moved in, or takes its place by a rename (a download or
// copy tool writing under a temporary name; a rename over an existing name counts too, told by
// the inode the name leads to). Names
// present when the listing is first taken are never reported. An appeared name is reported once
// nobody holds it open for writing any more and it has been quiet (no writes, no new attributes)
// for the quiet period: a copy that pauses is not handed over half-done. Whether a writer still
// has the file open is asked of the kernel (a read lease can only be taken on a file nobody
// writes); where that cannot be asked, the monitor waits for inotify's close-after-write.
//
// Events come from inotify and are handled on the monitor's own thread ("FolderMonitorQueue"),
// one wake-up at a time: everything inotify has queued when the thread wakes is one change, so a
// burst of files costs one listing per wake-up, not one per file. Monitors of different folders
// run in parallel, so the callbacks are called from several threads at once.
class FolderMonitor {
public:
    using Callback = std::function<void(const QString& path)>;
    // Receives a diagnostic line; by default lines go to standard output.
    using ProblemHandler = std::function<void(const QString& line)>;
    // Milliseconds on a steady clock; tests use a clock they move themselves.
    using Clock = std::function<qint64()>;

    static constexpr int defaultQuietMilliseconds = 1000;

    explicit FolderMonitor(const QString& folderPath);
    ~FolderMonitor(); // cancels
    FolderMonitor(const FolderMonitor&) = delete;
    FolderMonitor& operator=(const FolderMonitor&) = delete;

    QString monitoredFolderPath() const { return m_folderPath; }

    // Set before `startMonitoring`.
    void setQuietPeriod(int milliseconds) { m_quietMs = milliseconds; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setProblemHandler(ProblemHandler handler) { m_problemHandler = std::move(handler); }

    // Lists the folder once; entries present now are never reported.
    void fetchFileList();
    // The names of that listing (read before `startMonitoring`).
    const QList<QByteArray>& lastFileList() const { return m_lastFileList; }
    // Starts watching; `onNewEntry` is called on the monitor's thread once per file that
    // appeared and settled. When the folder cannot be watched, a line naming it and the reason
    // goes to the problem handler and the monitor stays inert. A watched folder that is deleted,
    // moved away or unmounted gets a line too, and its monitor ends.
    void startMonitoring(Callback onNewEntry);
    // Stops the event source and closes the descriptors. No callback runs after it returns
    // (called from the callback itself, it only stops further reports).
    void cancel();
    bool isMonitoring() const { return m_thread.joinable() && !m_ended; }
    // Looks again at the files waiting to settle, as if the quiet period's timer had fired
    // (after a controlled clock has moved). Returns a ticket: once `stats().rechecksAnswered`
    // reaches it, a whole pass has run that began after this call, so it read every event of
    // what was done before and the clock as it then stood.
    quint64 recheck();

    // What the monitor has done so far.
    struct Stats {
        quint64 changes = 0;          // listings compared
        quint64 cpuNanoseconds = 0;   // thread CPU time spent on them
        quint64 events = 0;           // inotify events read
        quint64 wakes = 0;            // wake-ups handled to the end
        quint64 waiting = 0;          // files that appeared and have not settled yet
        quint64 rechecksAnswered = 0; // highest `recheck` ticket a finished pass began after
    };
    Stats stats() const {
        return {m_changes.load(), m_cpuNanoseconds.load(), m_events.load(),
                m_wakes.load(),   m_waiting.load(),        m_rechecksAnswered.load()};
    }

    // The names of `listing` that are new: not in `last` (name to inode), or naming another
    // file than before (a rename over an existing name); in listing order.
    static QList<QByteArray> newEntries(const QHash<QByteArray, quint64>& last,
                                        const QList<FolderListing::Entry>& listing);

private:
    // A name that appeared and has not been reported yet.
    struct Waiting {
        bool writing = false;       // a writer was seen and has not closed yet
        bool awaitingClose = false; // only inotify can tell when it closes
        qint64 lastActivity = 0;
    };
    // What one wake-up's events tell of a name.
    struct Seen {
        std::optional<bool> writing;
    };
    enum class WriterState { none, writing, unknown };

    void loop();
    void remember(const QList<FolderListing::Entry>& listing);
    // Reads the queued events; false when the folder itself is gone.
    bool handleEvents(int inotifyFd);
    void handleListingChange(const QHash<QByteArray, Seen>& seen);
    void reportSettled();
    int nextTimeoutMs() const;
    WriterState writerState(const QByteArray& name) const;
    qint64 now() const;
    QString pathOf(const QByteArray& name) const;
    void report(const QString& line) const;

    const QString m_folderPath;
    QList<QByteArray> m_lastFileList; // touched by one thread at a time
    QHash<QByteArray, quint64> m_lastInodes;
    QHash<QByteArray, Waiting> m_waitingFiles;
    QList<QByteArray> m_waitingOrder; // in order of appearance
    Callback m_callback;
    ProblemHandler m_problemHandler;
    Clock m_clock;
    int m_quietMs = defaultQuietMilliseconds;
    int m_inotifyFd = -1;
    int m_stopFd = -1;
    std::atomic<bool> m_stopped = false;
    std::atomic<bool> m_ended = false;
    std::thread m_thread;
    std::atomic<quint64> m_changes = 0;
    std::atomic<quint64> m_cpuNanoseconds = 0;
    std::atomic<quint64> m_events = 0;
    std::atomic<quint64> m_wakes = 0;
    std::atomic<quint64> m_waiting = 0;
    std::atomic<quint64> m_rechecksAsked = 0;
    std::atomic<quint64> m_rechecksAnswered = 0;
};
