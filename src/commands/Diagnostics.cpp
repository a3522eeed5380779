/*
 * Holds the one process-wide sink for diagnostic lines, guarded by a mutex, and passes each line
 * to it.
 */
#include "commands/Diagnostics.h"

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
    // The sink is copied under the lock and called after its release, so a slow sink blocks no
    // other thread and one that calls `write` itself cannot deadlock.
    Sink sink;
    {
        QMutexLocker lock(&mutex);
        sink = currentSink();
    }
    if (sink)
        sink(line);
}

Sink standardError(bool clearLine) {
    return [clearLine](const QString& line) {
        const QByteArray bytes = (clearLine ? "\r\x1b[K" : "") + line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
}

} // namespace Diagnostics
