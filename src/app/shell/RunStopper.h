#pragma once

#include <QList>

#include <functional>

class JobQueue;

// Ends the runs of the given queues before the application goes: each running tool is stopped,
// its partial result and the run's staging folders are removed (the queues do that as their
// runs finish, on the main thread), and only then is the caller told.
namespace RunStopper {
// Stops every run and calls `done` on the main thread once none is going (at once when none
// was).
void stopThen(const QList<JobQueue*>& queues, std::function<void()> done);
// The same, waiting here: for a quit that came some other way (the session ending), while the
// event loop can still deliver the runs' last news.
void stopAndWait(const QList<JobQueue*>& queues);
} // namespace RunStopper
