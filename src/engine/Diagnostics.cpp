/*
 * Hands each line to one process-wide sink, which setSink swaps under a mutex; while none is set,
 * lines are dropped.
 */
#include "engine/Diagnostics.h"

#include <QMutex>

#include <cstdio>

namespace Diagnostics {

namespace {
QMutex mutex;
Sink& currentSink() {
    static Sink sink;
    return sink;
}
} // namespace

void setSink(Sink sink) {
    QMutexLocker lock(&mutex);
    currentSink() = std::move(sink);
}

void write(const QString& line) {
    // Copied under the lock but called after its release, so a sink may itself call write or
    // setSink without deadlock.
    Sink sink;
    {
        QMutexLocker lock(&mutex);
        sink = currentSink();
    }
    if (sink)
        sink(line);
}

Sink standardError() {
    return [](const QString& line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
}

} // namespace Diagnostics
