#include "history/CompressionHistoryStore.h"

#include "model/Preferences.h"
#include "platform/PreferenceStore.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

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

// Owns the thread that writes the history to the preference store. The list it last read or
// wrote stays decoded here, so an append costs a read of the stored text, a comparison and a
// splice of the new records into it; the whole list is decoded again only when another
// process has changed it.
class CompressionHistoryStore::Writer {
public:
    struct Stored {
        QList<CompressionHistory> records;
        HistoryCounters counters;
        bool keeping = true;
        quint64 confirmed = 0; // the last change the stored state includes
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
            m_wake.wakeAll();
        }
        m_thread->wait(); // the loop finishes what is queued first
    }

    void enqueue(quint64 sequence, const HistoryChange& change) {
        QMutexLocker lock(&m_mutex);
        m_queue.append({sequence, change});
        m_wake.wakeAll();
    }

    void requestReload() {
        QMutexLocker lock(&m_mutex);
        m_requestsReload = true;
        m_wake.wakeAll();
    }

    void waitUntilIdle() {
        QMutexLocker lock(&m_mutex);
        while (m_busy || !m_queue.isEmpty() || m_requestsReload)
            m_idle.wait(&m_mutex);
    }

    // Frees a list that is no longer shown on the writer thread: freeing twenty thousand
    // records takes the main thread longer than everything else an append costs.
    void dispose(QList<CompressionHistory>&& records) {
        QMutexLocker lock(&m_mutex);
        m_disposals.append(std::move(records));
        m_wake.wakeAll();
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
            QList<QList<CompressionHistory>> disposals;
            {
                QMutexLocker lock(&m_mutex);
                while (m_queue.isEmpty() && !m_requestsReload && m_disposals.isEmpty() &&
                       !m_stopping)
                    m_wake.wait(&m_mutex);
                disposals = std::exchange(m_disposals, {});
                if (m_queue.isEmpty() && !m_requestsReload) {
                    if (m_stopping && disposals.isEmpty())
                        return; // nothing left
                    continue;   // the lists are freed here, outside the lock
                }
                batch = std::exchange(m_queue, {});
                reload = std::exchange(m_requestsReload, false);
                m_busy = true;
            }
            disposals.clear();
            write(batch, reload);
            QMutexLocker lock(&m_mutex);
            m_busy = false;
            m_idle.wakeAll();
        }
    }

    void write(const QList<Unconfirmed>& batch, bool reload) {
        bool storedDiffers = reload;
        PreferenceStore::update([&] {
            const QString text = prefs::compressionHistories.read();
            const HistoryCounters counters = HistoryCounters::read();
            const bool keeping = keepsHistory();
            if (!m_cacheValid || text != m_text) {
                m_records = CompressionHistory::decodeList(text);
                m_text = text;
                m_textIsOurs = false;
                storedDiffers = true;
            }
            if (!m_cacheValid || counters != m_counters || keeping != m_keeping) {
                m_counters = counters;
                m_keeping = keeping;
                storedDiffers = true;
            }
            m_cacheValid = true;
            if (batch.isEmpty())
                return;

            const HistoryCounters before = m_counters;
            const bool keepingBefore = m_keeping;
            const qsizetype storedCount = m_records.size();
            bool cleared = false;
            bool listChanged = false;
            for (const Unconfirmed& pending : batch) {
                cleared = cleared || pending.change.clearsRecords;
                const HistoryChange::Effect effect =
                    pending.change.applyTo(m_records, m_counters, m_keeping);
                listChanged = listChanged || effect.listChanged;
                // The main thread may have believed otherwise and shown the record.
                storedDiffers = storedDiffers || effect.appendsDropped;
            }
            if (m_keeping != keepingBefore)
                prefs::shouldSaveCompressionHistory.write(m_keeping);
            m_counters.writeChangesSince(before);
            if (!listChanged)
                return;
            if (!cleared && m_textIsOurs && m_text.endsWith(u']')) {
                // Our own compact text, only appended to: splice the new records in.
                QString spliced = m_text.chopped(1);
                spliced.reserve(m_text.size() + 512 * (m_records.size() - storedCount));
                for (qsizetype i = storedCount; i < m_records.size(); ++i) {
                    if (i > 0)
                        spliced += u',';
                    spliced += CompressionHistory::encode(m_records.at(i));
                }
                spliced += u']';
                m_text = std::move(spliced);
            } else {
                m_text = CompressionHistory::encodeList(m_records);
            }
            m_textIsOurs = true;
            prefs::compressionHistories.write(m_text);
        });
        {
            QMutexLocker lock(&m_mutex);
            if (!batch.isEmpty())
                m_confirmed = batch.last().sequence;
            // A state waiting to be adopted is brought up to date too: the main thread drops
            // the changes it has seen confirmed, so what it adopts must include them.
            if (!storedDiffers && !m_stored)
                return;
            // A copy of its own for the main thread; the writer keeps building on this one.
            m_stored = Stored{QList<CompressionHistory>(m_records.cbegin(), m_records.cend()),
                              m_counters, m_keeping, m_confirmed};
        }
        m_storedChanged();
    }

    std::function<void()> m_storedChanged;
    std::unique_ptr<QThread> m_thread;

    QMutex m_mutex; // guards the members below
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    QList<Unconfirmed> m_queue;
    bool m_requestsReload = false;
    bool m_busy = false;
    bool m_stopping = false;
    QList<QList<CompressionHistory>> m_disposals;
    std::optional<Stored> m_stored; // waiting for the main thread
    quint64 m_confirmed = 0;        // the last change written

    // The writer thread's own: the stored state as last read or written.
    bool m_cacheValid = false;
    QString m_text;
    bool m_textIsOurs = false; // m_text is our compact encoding, safe to splice into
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

CompressionHistoryStore& CompressionHistoryStore::shared() {
    static CompressionHistoryStore* instance = [] {
        auto* store = new CompressionHistoryStore; // outlives every window that observes it
        if (QCoreApplication* app = QCoreApplication::instance())
            store->moveToThread(app->thread());
        qAddPostRoutine([] {
            // The application is going away: run the history tasks still queued for the main
            // thread, then wait until everything recorded is stored.
            QCoreApplication::sendPostedEvents(&shared());
            shared().flush();
        });
        return store;
    }();
    return *instance;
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
    m_writer->requestReload();
}

void CompressionHistoryStore::flush() {
    m_writer->waitUntilIdle();
    adoptStored();
    dropConfirmed();
}

void CompressionHistoryStore::adoptStored() {
    std::optional<Writer::Stored> stored = m_writer->takeStored();
    if (!stored)
        return;
    const bool wasKeeping = m_keeping;
    m_writer->dispose(std::exchange(m_records, std::move(stored->records)));
    m_counters = stored->counters;
    m_keeping = stored->keeping;
    m_unconfirmed.removeIf(
        [&](const Unconfirmed& pending) { return pending.sequence <= stored->confirmed; });
    for (const Unconfirmed& pending : std::as_const(m_unconfirmed))
        pending.change.applyTo(m_records, m_counters, m_keeping);
    if (m_keeping != wasKeeping)
        emit shouldSaveCompressionHistoryChanged(m_keeping);
    const bool firstLoad = !m_loaded;
    m_loaded = true;
    emit countersChanged();
    emit recordsChanged();
    if (firstLoad)
        emit loaded();
}

void CompressionHistoryStore::dropConfirmed() {
    const quint64 confirmed = m_writer->confirmed();
    while (!m_unconfirmed.isEmpty() && m_unconfirmed.constFirst().sequence <= confirmed)
        m_unconfirmed.removeFirst();
}
