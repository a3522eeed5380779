/*
 * Stops queues by asking each to terminate and then rechecking them all whenever one reports a
 * change; stopAndWait() wraps this in a local event loop.
 */
#include "app/shell/RunStopper.h"

#include "engine/JobQueue.h"

#include <QEventLoop>

#include <algorithm>
#include <memory>

namespace {

bool anyRunning(const QList<JobQueue*>& queues) {
    return std::any_of(queues.cbegin(), queues.cend(),
                       [](const JobQueue* queue) { return queue->isRunning(); });
}

} // namespace

void RunStopper::stopThen(const QList<JobQueue*>& queues, std::function<void()> done) {
    if (!anyRunning(queues)) {
        done();
        return;
    }
    // One watcher for all queues; it goes with the call it makes.
    auto* watcher = new QObject;
    // Each connection holds its own copy of the lambda, so the flag is shared. The watcher lives
    // on until its deferred deletion, and a further signal before then must not call done again.
    auto finished = std::make_shared<bool>(false);
    const auto check = [queues, watcher, finished, done = std::move(done)] {
        if (*finished || anyRunning(queues))
            return;
        *finished = true;
        watcher->deleteLater();
        done();
    };
    for (JobQueue* queue : queues) {
        // Connected before terminate(), so a change signalled during that call is seen.
        QObject::connect(queue, &JobQueue::isRunningChanged, watcher, check);
        queue->terminate();
    }
}

void RunStopper::stopAndWait(const QList<JobQueue*>& queues) {
    if (!anyRunning(queues))
        return;
    QEventLoop loop;
    stopThen(queues, [&loop] { loop.quit(); });
    loop.exec();
}
