#pragma once

#include "platform/UsageAnalytics.h"

#include <QMutex>

#include <memory>

// Records the usage signals sent during a test instead of keeping them in the local sink.
class UsageRecorder : public UsageSink {
public:
    // Installs a recorder; UsageAnalytics::install(nullptr) puts the local sink back.
    static std::shared_ptr<UsageRecorder> install();
    ~UsageRecorder() override;

    void send(const UsageSignal& signal) override;
    QList<UsageSignal> signalsSent() const;
    QStringList names() const;

private:
    mutable QMutex m_mutex;
    QList<UsageSignal> m_signals;
};
