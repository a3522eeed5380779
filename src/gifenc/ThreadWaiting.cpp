#include "ThreadWaiting.h"

#include <cstdlib>
#include <unistd.h>

namespace gifenc::ThreadWaiting {

void sleepWhileIdle(char** argv) {
    if (std::getenv("OMP_WAIT_POLICY")) // the caller's own choice, or already started again
        return;
    if (::setenv("OMP_WAIT_POLICY", "passive", 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again (no /proc): the encoder runs on as it is, only slower.
}

} // namespace gifenc::ThreadWaiting
