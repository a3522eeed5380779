/*
 * Passes each usage signal to the sink installed at that moment, by default one that keeps the
 * latest 200 in memory. The registry's mutex guards only the pointer; a sink's send() runs after
 * it is released. LocalUsageSink therefore locks its own list.
 */
#include "platform/UsageAnalytics.h"

#include <QMutex>

void LocalUsageSink::send(const UsageSignal& signal) {
    QMutexLocker lock(&m_mutex);
    m_recent.append(signal);
    if (m_recent.size() > capacity)
        m_recent.removeFirst();
}

QList<UsageSignal> LocalUsageSink::recent() const {
    QMutexLocker lock(&m_mutex);
    return m_recent;
}

namespace UsageAnalytics {

namespace {

struct Registry {
    QMutex mutex;
    std::shared_ptr<UsageSink> sink = std::make_shared<LocalUsageSink>();
};

Registry& registry() {
    static Registry* instance = new Registry; // signals may still be sent during shutdown
    return *instance;
}

// The returned copy keeps a sink alive through a send() even if install() replaces it meanwhile.
std::shared_ptr<UsageSink> current() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.sink;
}

} // namespace

void send(const QString& name, const UsageParameters& parameters) {
    current()->send(UsageSignal{name, parameters});
}

std::shared_ptr<UsageSink> sink() {
    return current();
}

void install(std::shared_ptr<UsageSink> sink) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.sink = sink ? std::move(sink) : std::make_shared<LocalUsageSink>();
}

} // namespace UsageAnalytics
