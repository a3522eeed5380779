/*
 * Sorts jobs by how much of the machine they need and, from that class, decides whether the next
 * one may start beside those running and how many threads its tool gets. Nothing is remembered
 * between calls: the caller passes in the running classes and the core count.
 */
#include "engine/SlotRules.h"

#include "engine/Job.h"
#include "platform/FileAttributes.h"

#include <QImageReader>

#include <algorithm>

#include <sched.h>

namespace SlotRules {

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

int slotCount(int setting, int cores) {
    return setting > 0 ? setting : std::max(1, cores);
}

SlotClass classOf(const Job& job) {
    switch (job.kind()) {
    case OutputKind::video:
    case OutputKind::gif:
        return SlotClass::wholeMachine;
    case OutputKind::gifCompress:
        return SlotClass::shared;
    case OutputKind::image:
        break;
    }
    // Only a regular file's header is read: a pipe named like a picture would never answer
    // (the job's checks refuse it later).
    const QString input = job.userInputURL().toLocalFile();
    if (!FileAttributes::isRegularFile(input))
        return SlotClass::shared;
    const QSize size = QImageReader(input).size();
    // Widened to 64 bits so that huge dimensions cannot overflow. Exactly 50,000,000 pixels, such
    // as 10000 × 5000, is still shared, and so is an image whose size cannot be read.
    if (size.isValid() && qint64(size.width()) * size.height() > largeImagePixels)
        return SlotClass::wholeMachine;
    return SlotClass::shared;
}

Turn turnOf(SlotClass waiting, const QList<SlotClass>& running, int slotCount) {
    if (running.size() >= slotCount || running.contains(SlotClass::wholeMachine))
        return Turn::waitHere;
    if (waiting == SlotClass::wholeMachine && !running.isEmpty())
        return Turn::waitHere;
    return Turn::start;
}

std::optional<int> toolThreads(SlotClass slotClass, int sharing, int cores) {
    if (slotClass != SlotClass::shared || sharing <= 1)
        return std::nullopt;
    // Rounded down but never to 0: 8 cores among 3 jobs give 2 threads each, 2 cores among 4 give
    // 1.
    return std::max(1, cores / sharing);
}

} // namespace SlotRules
