/*
 * Swaps a job's input for a temporary copy and deletes that copy on release, at the latest in the
 * destructor.
 */
#include "engine/StandInLease.h"

#include "codecs/StandInJpeg.h"

StandInLease::~StandInLease() {
    release(m_job);
}

void StandInLease::release(Job& job) {
    // Ovalith's own temporary file: deleted, never put in the user's Trash.
    if (const auto standIn = job.takeStandIn())
        StandInJpeg::discard(*standIn);
}

std::optional<QString> StandInLease::take() {
    // A job that already has a temporary input keeps it, so no second copy is made.
    if (!m_job.readsThroughStandIn() || m_job.tmpInputFileURL())
        return std::nullopt;
    const StandInJpeg::Result made = StandInJpeg::create(m_job.inputFileURL().toLocalFile());
    if (const auto* path = std::get_if<QString>(&made))
        m_job.useStandIn(*path);
    else if (const auto* failure = std::get_if<StandInJpeg::NotWritten>(&made))
        return failure->message;
    return std::nullopt;
}
