#pragma once

#include "engine/Job.h"

#include <optional>

// The JPEG copy a HEIC or DNG input is read through, for the time its job runs: made when the
// job starts (so jobs waiting in a list take no room in the temporary folder), and deleted,
// never put in the Trash, when the lease ends, whatever became of the job. The job then points
// back at the user's file.
class StandInLease {
public:
    explicit StandInLease(Job& job) : m_job(job) {}
    ~StandInLease();
    StandInLease(const StandInLease&) = delete;
    StandInLease& operator=(const StandInLease&) = delete;

    // Makes the copy when the job reads through one. An input its library cannot decode is
    // given to the tools as it is, which then say what is wrong with it; a copy that cannot be
    // written is the job's error, returned here.
    std::optional<QString> take();

    // Deletes the job's stand-in now, if one is in use, and points the job back at the user's
    // file (before the input goes to the Trash).
    static void release(Job& job);

private:
    Job& m_job;
};
