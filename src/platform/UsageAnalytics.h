#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

// Usage signals ("compress.finish", "compress.error", ...) with their parameters. They are built
// by the features and handed to one sink; the sink is local: nothing leaves the machine.
using UsageParameters = QMap<QString, QString>;

struct UsageSignal {
    QString name;
    UsageParameters parameters;
};

class UsageSink {
public:
    virtual ~UsageSink() = default;
    // Called from any thread.
    virtual void send(const UsageSignal& signal) = 0;
};

// The default sink: keeps the most recent signals in memory and nothing else.
class LocalUsageSink : public UsageSink {
public:
    static constexpr qsizetype capacity = 200;
    void send(const UsageSignal& signal) override;
    QList<UsageSignal> recent() const;

private:
    mutable QMutex m_mutex;
    QList<UsageSignal> m_recent;
};

namespace UsageAnalytics {
void send(const QString& name, const UsageParameters& parameters);
std::shared_ptr<UsageSink> sink();
// Replaces the sink (tests install a recorder); null restores the local default.
void install(std::shared_ptr<UsageSink> sink);
} // namespace UsageAnalytics
