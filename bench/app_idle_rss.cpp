// Resident memory of the desktop application idling with its main window shown under Xvfb,
// once its launch has ended and its memory has stayed steady for a second. Goal: at most 120 MB.
#include "AppUnderX.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return 1;
    AppHome home;
    WindowWatch watch(desktop.display());
    QElapsedTimer clock;
    clock.start();
    RunningProgram ovalith({}, home.environment(desktop));
    if (!watch.waitForFirstFrame(clock)) {
        std::fprintf(stderr, "no frame\n");
        return 1;
    }
    if (!home.waitForLaunch() || !waitForSteadyMemory(ovalith.pid())) {
        std::fprintf(stderr, "the application did not settle\n");
        return 1;
    }
    const qint64 kb = residentKilobytes(ovalith.pid());
    ovalith.stop();
    std::printf("idle RSS with the main window shown: %.1f MB (goal <= 120 MB)\n", kb / 1024.0);
    return 0;
}
