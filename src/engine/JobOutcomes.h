#pragma once

#include "engine/Job.h"

#include <QObject>

// Where the runners tell of each job that has ended, on the main thread, once the worker is done
// with its input and its result sits at its final path. Whatever keeps a record of results (the
// history) listens here, so the job pipeline knows nothing of it. A stopped job is not told of:
// it leaves no trace.
class JobOutcomes : public QObject {
    Q_OBJECT

public:
    // The one instance; made on first use, which must be on the main thread.
    static JobOutcomes& shared();

signals:
    void jobEnded(const JobPtr& job);

private:
    JobOutcomes() = default;
};
