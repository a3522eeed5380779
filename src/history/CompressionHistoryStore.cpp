#include "history/CompressionHistoryStore.h"

#include "history/HistoryFile.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether this process keeps the history now: the stored switch, unless the command line of
// this process set it for its run.
bool keepsHistory() {
    const QString key = prefs::shouldSaveCompressionHistory.keyString();
    if (const auto overridden = PreferenceStore::overrideOf(key))
        if (const auto value = PreferenceCodec<bool>::decode(*overridden))
            return *value;
    return prefs::shouldSaveCompressionHistory.read();
}

} // namespace

// Owns the thread that writes the history to the preference store. New records are appended
// to the stored file without reading it, so recording a job costs the same however long the
// history is. The list itself is read only once somebody asks for it (the history window);
// after that it stays decoded here, and records other processes append are read from the end
// of the file alone.
class CompressionHistoryStore::Writer {
public:
    struct Stored {
        bool recordsKnown = false; // `records` holds the stored list
        QList<CompressionHistory> records;
        HistoryCounters counters;
        bool keeping = true;
        quint64 confirmed = 0; // the last change the stored state includes (or that failed)
    };

    explicit Writer(std::function<void()> storedChanged)
        : m_storedChanged(std::move(storedChanged)) {
        m_requestsReload = true; // the first pass reads the store
        m_thread.reset(QThread::create([this] { loop(); }));
        m_thread->setObjectName(u"HistoryWriter"_s);
        m_thread->start(QThread::LowPriority);
    }

    ~Writer() {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_wake.notify_all();
        }
        m_thread->wait(); // the loop finishes what is queued first
    }

    void enqueue(quint64 sequence, const HistoryChange& change) {
        QMutexLocker lock(&m_mutex);
        // A queue that already holds something is being gathered, and the writer wakes for it
        // at its time: waking it for every record of a run would only put it back to sleep.
        const bool wasEmpty = m_queue.isEmpty();
        m_queue.append({sequence, change});
        if (wasEmpty)
            m_wake.notify_all();
    }

    void requestReload() {
        QMutexLocker lock(&m_mutex);
        m_requestsReload = true;
        m_wake.notify_all();
    }

    // From now on the stored list is read and kept decoded.
    void requestRecords() {
        QMutexLocker lock(&m_mutex);
        if (m_wantsRecords)
            return;
        m_wantsRecords = true;
        m_requestsReload = true;
        m_wake.notify_all();
    }

    void waitUntilIdle() {
        QMutexLocker lock(&m_mutex);
        ++m_waiters; // whoever waits gets the queue written at once
        m_wake.notify_all();
        while (m_busy || !m_queue.isEmpty() || m_requestsReload)
            m_idle.wait(m_mutex);
        --m_waiters;
    }

    // Frees a list that is no longer shown on the writer thread: freeing twenty thousand
    // records takes the main thread longer than everything else an append costs.
    void dispose(QList<CompressionHistory>&& records) {
        QMutexLocker lock(&m_mutex);
        m_disposals.append(std::move(records));
        m_wake.notify_all();
    }

    std::optional<Stored> takeStored() {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_stored, std::nullopt);
    }

    quint64 confirmed() {
        QMutexLocker lock(&m_mutex);
        return m_confirmed;
    }

private:
    void loop() {
        for (;;) {
            QList<Unconfirmed> batch;
            bool reload = false;
            bool wantsRecords = false;
            QList<QList<CompressionHistory>> disposals;
            {
                QMutexLocker lock(&m_mutex);
                while (m_queue.isEmpty() && !m_requestsReload && m_disposals.isEmpty() &&
                       !m_stopping)
                    m_wake.wait(m_mutex);
                if (const qint64 wait = coalescingWait(); wait > 0) {
                    m_wake.wait_for(m_mutex, std::chrono::milliseconds(wait));
                    continue; // woken early by more work, a waiter or the end
                }
                disposals = std::exchange(m_disposals, {});
                if (m_queue.isEmpty() && !m_requestsReload) {
                    if (m_stopping && disposals.isEmpty())
                        return; // nothing left
                    continue;   // the lists are freed here, outside the lock
                }
                batch = std::exchange(m_queue, {});
                reload = std::exchange(m_requestsReload, false);
                wantsRecords = m_wantsRecords;
                m_busy = true;
            }
            disposals.clear();
            const bool stored = write(batch, reload, wantsRecords);
            QMutexLocker lock(&m_mutex);
            m_busy = false;
            m_sinceWrite.start();
            if (!stored)
                m_requestsReload = true; // show what the store really holds
            m_idle.notify_all();
        }
    }

    // A run of small jobs finishes one every few milliseconds, and each store update takes a
    // lock, rewrites the settings file and syncs files some seven times: about 4 ms of CPU
    // time, which a run of small pictures would pay ten times a second. Records that come soon
    // after a write are therefore gathered for a while and stored together; the first record
    // after a quiet spell is stored at once, and nobody who waits for the store (the end of a
    // run, a window that reads the list) is kept waiting. Only other processes see the gathered
    // records late, by at most the gathering time; this process shows them at once.
    // How long to hold the queue now (under the mutex); 0: write it.
    qint64 coalescingWait() const {
        static constexpr qint64 gatheringMs = 4000;
        if (m_queue.isEmpty() || m_requestsReload || m_stopping || m_waiters > 0 ||
            !m_sinceWrite.isValid())
            return 0;
        return std::max<qint64>(0, gatheringMs - m_sinceWrite.elapsed());
    }

    // Brings the decoded list up to the stored file (under the store's lock).
    void readRecords() {
        const HistoryFile::Stamp now = HistoryFile::stamp();
        if (m_recordsLoaded && now == m_stamp)
            return;
        if (m_recordsLoaded && HistoryFile::readAppendedSince(m_stamp, m_records)) {
            m_stamp = now;
            return;
        }
        m_records.clear();
        m_recordsLoaded = true;
        m_stamp = now;
        const std::unique_ptr<QIODevice> source = HistoryFile::open();
        if (!source)
            return;
        const HistoryFile::Scan found = HistoryFile::scan(
            *source, [this](CompressionHistory&& r) { m_records.append(std::move(r)); });
        if (found.state != HistoryFile::Scan::State::broken)
            return;
        m_records.clear(); // a list that does not decode reads as empty, and is kept aside
        HistoryFile::setAsideIfBroken();
        m_stamp = HistoryFile::stamp();
    }

    // Returns false when the batch could not be stored.
    bool write(const QList<Unconfirmed>& batch, bool reload, bool wantsRecords) {
        bool storedDiffers = reload;
        const bool recordsBefore = m_recordsLoaded;
        const bool stored = PreferenceStore::update([&] {
            const HistoryCounters counters = HistoryCounters::read();
            const bool keeping = keepsHistory();
            if (!m_cacheValid || counters != m_counters || keeping != m_keeping) {
                m_counters = counters;
                m_keeping = keeping;
                storedDiffers = true;
            }
            m_cacheValid = true;
            if (wantsRecords) {
                const qsizetype countBefore = m_records.size();
                const HistoryFile::Stamp stampBefore = m_stamp;
                readRecords();
                storedDiffers = storedDiffers || !recordsBefore || m_stamp != stampBefore ||
                                m_records.size() != countBefore;
            }
            if (batch.isEmpty())
                return;

            // Without the decoded list, only what this batch adds is known: enough to append.
            QList<CompressionHistory> added;
            QList<CompressionHistory>& list = m_recordsLoaded ? m_records : added;
            const qsizetype storedCount = list.size();
            const HistoryCounters before = m_counters;
            const bool keepingBefore = m_keeping;
            bool cleared = false;
            for (const Unconfirmed& pending : batch) {
                cleared = cleared || pending.change.clearsRecords;
                const HistoryChange::Effect effect =
                    pending.change.applyTo(list, m_counters, m_keeping);
                // The main thread may have believed otherwise and shown the record.
                storedDiffers = storedDiffers || effect.appendsDropped;
            }
            if (m_keeping != keepingBefore)
                prefs::shouldSaveCompressionHistory.write(m_keeping);
            m_counters.writeChangesSince(before);
            if (cleared)
                HistoryFile::replace(list);
            else if (list.size() > storedCount)
                HistoryFile::append(list.mid(storedCount));
            m_stamp = HistoryFile::stamp();
        });
        if (!stored) {
            // Nothing of the batch is stored: read everything again.
            m_cacheValid = false;
            m_recordsLoaded = false;
            m_records.clear();
        }
        {
            QMutexLocker lock(&m_mutex);
            if (!batch.isEmpty())
                m_confirmed = batch.last().sequence;
            // A state waiting to be adopted is brought up to date too: the main thread drops
            // the changes it has seen confirmed, so what it adopts must include them.
            if (stored && !storedDiffers && !m_stored)
                return true;
            if (!stored && m_stored)
                m_stored.reset(); // adopted after the next pass has read the store again
            if (stored) {
                // A copy of its own for the main thread; the writer keeps building on this one.
                m_stored = Stored{m_recordsLoaded,
                                  m_recordsLoaded ? QList<CompressionHistory>(m_records.cbegin(),
                                                                              m_records.cend())
                                                  : QList<CompressionHistory>(),
                                  m_counters, m_keeping, m_confirmed};
            }
        }
        if (stored)
            m_storedChanged();
        return stored;
    }

    std::function<void()> m_storedChanged;
    std::unique_ptr<QThread> m_thread;

    QMutex m_mutex; // guards the members below
    // Waits that unlock m_mutex in our own code, where ThreadSanitizer sees them (QWaitCondition
    // unlocks it inside Qt, which is not instrumented).
    std::condition_variable_any m_wake;
    std::condition_variable_any m_idle;
    QList<Unconfirmed> m_queue;
    bool m_requestsReload = false;
    bool m_wantsRecords = false;
    bool m_busy = false;
    bool m_stopping = false;
    int m_waiters = 0;          // threads in waitUntilIdle()
    QElapsedTimer m_sinceWrite; // since the last store update ended
    QList<QList<CompressionHistory>> m_disposals;
    std::optional<Stored> m_stored; // waiting for the main thread
    quint64 m_confirmed = 0;        // the last change written

    // The writer thread's own: the stored state as last read or written.
    bool m_cacheValid = false;
    bool m_recordsLoaded = false;
    HistoryFile::Stamp m_stamp;
    QList<CompressionHistory> m_records;
    HistoryCounters m_counters;
    bool m_keeping = true;
};

CompressionHistoryStore::CompressionHistoryStore(QObject* parent) : QObject(parent) {
    m_writer = std::make_unique<Writer>([this] {
        QMetaObject::invokeMethod(this, &CompressionHistoryStore::adoptStored,
                                  Qt::QueuedConnection);
    });
}

CompressionHistoryStore::~CompressionHistoryStore() {
    m_writer.reset();
}

namespace {
std::atomic<CompressionHistoryStore*> s_shared = nullptr;
}

CompressionHistoryStore& CompressionHistoryStore::shared() {
    static CompressionHistoryStore* instance = [] {
        auto* store = new CompressionHistoryStore; // outlives every window that observes it
        if (QCoreApplication* app = QCoreApplication::instance())
            store->moveToThread(app->thread());
        qAddPostRoutine([] { storeSharedChanges(); });
        s_shared = store;
        return store;
    }();
    return *instance;
}

void CompressionHistoryStore::storeSharedChanges() {
    CompressionHistoryStore* store = s_shared;
    if (!store)
        return;
    // Run the history tasks still queued for the main thread, then wait until everything
    // recorded is stored.
    QCoreApplication::sendPostedEvents(store);
    store->waitUntilStored();
}

bool CompressionHistoryStore::isLoaded() const {
    wantRecords();
    return m_loaded;
}

const QList<CompressionHistory>& CompressionHistoryStore::records() const {
    wantRecords();
    return m_records;
}

void CompressionHistoryStore::wantRecords() const {
    if (!m_recordsWanted.exchange(true))
        m_writer->requestRecords();
}

void CompressionHistoryStore::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&CompressionHistoryStore::recordsChanged) ||
        signal == QMetaMethod::fromSignal(&CompressionHistoryStore::loaded))
        wantRecords();
    QObject::connectNotify(signal);
}

void CompressionHistoryStore::apply(const HistoryChange& change) {
    dropConfirmed();
    const quint64 sequence = ++m_lastSequence;
    const bool wasKeeping = m_keeping;
    const HistoryChange::Effect effect = change.applyTo(m_records, m_counters, m_keeping);
    m_unconfirmed.append({sequence, change});
    m_writer->enqueue(sequence, change);
    if (!change.increments.isZero())
        emit countersChanged();
    if (effect.listChanged)
        emit recordsChanged();
    if (m_keeping != wasKeeping)
        emit shouldSaveCompressionHistoryChanged(m_keeping);
}

void CompressionHistoryStore::setShouldSaveCompressionHistory(bool on) {
    if (on == m_keeping)
        return;
    HistoryChange change;
    change.setsShouldSave = on;
    change.clearsRecords = !on;
    apply(change);
}

void CompressionHistoryStore::reload() {
    wantRecords();
    m_writer->requestReload();
}

void CompressionHistoryStore::flush() {
    wantRecords();
    waitUntilStored();
}

void CompressionHistoryStore::waitUntilStored() {
    m_writer->waitUntilIdle();
    adoptStored();
    dropConfirmed();
}

void CompressionHistoryStore::adoptStored() {
    std::optional<Writer::Stored> stored = m_writer->takeStored();
    if (!stored)
        return;
    const bool wasKeeping = m_keeping;
    const bool withRecords = stored->recordsKnown;
    if (withRecords)
        m_writer->dispose(std::exchange(m_records, std::move(stored->records)));
    m_counters = stored->counters;
    m_keeping = stored->keeping;
    m_unconfirmed.removeIf(
        [&](const Unconfirmed& pending) { return pending.sequence <= stored->confirmed; });
    // Without the stored list the view keeps its own records, which hold these changes already.
    QList<CompressionHistory> notShown;
    for (const Unconfirmed& pending : std::as_const(m_unconfirmed))
        pending.change.applyTo(withRecords ? m_records : notShown, m_counters, m_keeping);
    if (m_keeping != wasKeeping)
        emit shouldSaveCompressionHistoryChanged(m_keeping);
    emit countersChanged();
    if (!withRecords)
        return;
    const bool firstLoad = !m_loaded;
    m_loaded = true;
    emit recordsChanged();
    if (firstLoad)
        emit loaded();
}

void CompressionHistoryStore::dropConfirmed() {
    const quint64 confirmed = m_writer->confirmed();
    while (!m_unconfirmed.isEmpty() && m_unconfirmed.constFirst().sequence <= confirmed)
        m_unconfirmed.removeFirst();
}
