// CPU time the desktop application uses while idle for a minute under Xvfb, with the drop zone
// watching drags and with it switched off; the difference is what watching drags costs when
// nobody drags. Goal: none measurable.
#include "AppUnderX.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// User plus system CPU time of a process so far, in milliseconds.
double cpuMilliseconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double idleCpu(bool dropZone, int seconds) {
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return -1;
    AppHome home;
    const QProcessEnvironment environment = home.environment(desktop);
    home.writeConfig(dropZone ? "[General]\ndropZoneEnabled=true\n"
                              : "[General]\ndropZoneEnabled=false\n");
    WindowWatch watch(desktop.display());
    QElapsedTimer clock;
    clock.start();
    RunningProgram ovalith({}, environment);
    if (!watch.waitForFirstFrame(clock))
        return -1;
    // Past the start-up steps: the launch has ended and the memory is steady.
    if (!home.waitForLaunch() || !waitForSteadyMemory(ovalith.pid()))
        return -1;
    const double before = cpuMilliseconds(ovalith.pid());
    // The idle interval itself is what is measured, so here the benchmark does sleep.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = cpuMilliseconds(ovalith.pid());
    ovalith.stop();
    return after - before;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const double on = idleCpu(true, seconds);
    const double off = idleCpu(false, seconds);
    if (on < 0 || off < 0) {
        std::fprintf(stderr, "the application did not come up (is Xvfb installed?)\n");
        return 1;
    }
    std::printf("CPU while idle for %d s: %.0f ms with the drop zone watching, %.0f ms without; "
                "difference %.0f ms (goal: none measurable; one clock tick is %.0f ms)\n",
                seconds, on, off, on - off, 1000.0 / double(sysconf(_SC_CLK_TCK)));
    return 0;
}
