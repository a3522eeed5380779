// A second launch handing over to the running application: the socket round trip (frame sent,
// receipt back) measured in process, median of 200, and the whole second `ovalith URL`
// process, median of 10. Goal: a round trip of at most 50 ms.
#include "AppUnderX.h"
#include "app/shell/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return 1;
    AppHome home;
    const QProcessEnvironment environment = home.environment(desktop);
    WindowWatch watch(desktop.display());
    QElapsedTimer clock;
    clock.start();
    RunningProgram ovalith({}, environment);
    if (!watch.waitForFirstFrame(clock)) {
        std::fprintf(stderr, "no frame\n");
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", environment.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());

    QList<double> roundTrips;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer trip;
        trip.start();
        // A URL that names no file: the application reads it and finds nothing to do.
        if (!SingleInstance::sendToRunning(
                InstanceMessage{{QStringLiteral("ovalith://open?path=/nonexistent")}})) {
            std::fprintf(stderr, "no receipt\n");
            return 1;
        }
        roundTrips.append(trip.nsecsElapsed() / 1e6);
    }
    QList<double> launches;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer launch;
        launch.start();
        RunningProgram second({QStringLiteral("ovalith://open?path=/nonexistent")}, environment);
        second.waitForEnd();
        launches.append(launch.nsecsElapsed() / 1e6);
    }
    ovalith.stop();
    std::printf("hand-over round trip, median of 200: %.2f ms (goal <= 50 ms)\n",
                median(roundTrips));
    std::printf("whole second launch (process start to exit), median of 10: %.1f ms\n",
                median(launches));
    return 0;
}
