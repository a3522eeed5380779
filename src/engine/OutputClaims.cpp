/*
 * Keeps two mirrored maps, path to job and job to path, changed together so that a name and its
 * holder are each found by one lookup.
 */
#include "engine/OutputClaims.h"

#include "engine/Job.h"
#include "engine/OutputGuard.h"

void OutputClaims::claim(Job& job) {
    if (hasClaimed(job))
        return;
    OutputGuard::claimFreshOutput(job,
                                  [this](const QString& path) { return m_owners.contains(path); });
    // Read only now, as the guard may have renumbered the name.
    const QString path = job.outputFileURL().toLocalFile();
    m_owners.insert(path, job.id());
    m_names.insert(job.id(), path);
}

bool OutputClaims::hasClaimed(const Job& job) const {
    return m_names.contains(job.id());
}

void OutputClaims::release(const Job& job) {
    const auto it = m_names.constFind(job.id());
    if (it == m_names.cend())
        return;
    // Goes first: the erase below invalidates the iterator.
    m_owners.remove(*it);
    m_names.erase(it);
}

void OutputClaims::clear() {
    m_owners.clear();
    m_names.clear();
}
