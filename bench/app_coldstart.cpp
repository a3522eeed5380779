// Cold start of the desktop application: from spawning `ovalith` to the main window's first
// drawn frame under Xvfb (software rendering), median of 10 launches with a fresh home each.
// Goal: at most 400 ms.
#include "AppUnderX.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return 1;
    QList<qint64> times;
    for (int round = 0; round < 10; ++round) {
        AppHome home;
        WindowWatch watch(desktop.display());
        QElapsedTimer clock;
        clock.start();
        RunningProgram ovalith({}, home.environment(desktop));
        const std::optional<qint64> ms = watch.waitForFirstFrame(clock);
        ovalith.stop();
        if (!ms) {
            std::fprintf(stderr, "round %d: no frame\n", round);
            return 1;
        }
        times.append(*ms);
        std::printf("round %d: %lld ms\n", round, static_cast<long long>(*ms));
    }
    std::printf("cold start to first frame, median of 10: %lld ms (goal <= 400 ms)\n",
                static_cast<long long>(median(times)));
    return 0;
}
