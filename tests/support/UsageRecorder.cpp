/*
 * Appends each signal it is sent to a list and lets a test read that list back, with one mutex
 * around both.
 */
#include "support/UsageRecorder.h"

#include <QStringList>

std::shared_ptr<UsageRecorder> UsageRecorder::install() {
    auto recorder = std::make_shared<UsageRecorder>();
    UsageAnalytics::install(recorder);
    return recorder;
}

UsageRecorder::~UsageRecorder() = default;

void UsageRecorder::send(const UsageSignal& signal) {
    QMutexLocker lock(&m_mutex);
    m_signals.append(signal);
}

// The copy is taken under the lock, so later sends leave it unchanged.
QList<UsageSignal> UsageRecorder::signalsSent() const {
    QMutexLocker lock(&m_mutex);
    return m_signals;
}

QStringList UsageRecorder::names() const {
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const UsageSignal& signal : m_signals)
        names.append(signal.name);
    return names;
}
