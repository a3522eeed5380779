// Resident memory of the desktop application idling with its main window shown under Xvfb,
// three seconds after the first frame. Goal: at most 120 MB.
#include "AppUnderX.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    OwnXServer x;
    if (x.display.isEmpty()) {
        std::fprintf(stderr, "no X server (is Xvfb installed?)\n");
        return 1;
    }
    AppHome home;
    FrameWatch watch(x.display);
    QProcess ovalith;
    ovalith.setProcessEnvironment(home.environment(x.display));
    QElapsedTimer clock;
    clock.start();
    ovalith.start(ovalithProgram(), {});
    if (!watch.waitForFirstFrame(clock)) {
        std::fprintf(stderr, "no frame\n");
        return 1;
    }
    QThread::sleep(3);
    const qint64 kb = residentKilobytes(ovalith.processId());
    ovalith.terminate();
    ovalith.waitForFinished();
    std::printf("idle RSS with the main window shown: %.1f MB (goal <= 120 MB)\n", kb / 1024.0);
    return 0;
}
