// The runner's own cost: small PNGs and JPEGs (half each, 200 by default) through
// `ovalith compress` against the same pngquant and ffmpeg command lines run one after another
// from a shell script. The two alternate round by round, in the order A B, B A, ... (so a change
// in the machine's load hits both alike) and the medians are compared: the wall-time ratio, goal at
// most 1.02.
//
// With "steady", both sides run a stand-in of steady duration under the tools' names instead
// (bench/support/steady_tool.cpp, 80 ms a run, about the real tools' mean here): the tools' own
// time, which moves by a tenth from one minute to the next on a shared machine, then drops out
// and the ratio shows the runner's own time.
//
// With "sliced", the real tools stay and the two sides of a round take turns instead of running
// one after the other: both start together, each frozen (SIGSTOP to its process group) while the
// other has its slice of 250 ms, so the machine's changes of speed, which last seconds to minutes,
// fall on both alike. A side's time is the sum of its slices, from its start to its end. Each side
// has both cores while its slice lasts, as when it runs alone. (Not with "steady": a stand-in that
// sleeps would sleep on while frozen.) "sliced control" runs the shell script on both sides, to
// show what the method itself gives when both sides are the same (ratio 1 but for noise).
//
//   bench_runner_overhead_ratio [rounds, default 3] [files, default 200]
//                               [steady | sliced [control]]
#include "BatchPictures.h"
#include "commands/ImageCommand.h"
#include "media/LiteralMediaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// User and system time, in ms.
double cpuMsOf(const rusage& usage) {
    const auto ms = [](const timeval& t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return cpuMsOf(usage);
}

struct Timing {
    double wallMs = 0;
    // User and system time of the whole process tree: a side that only waits longer shows in the
    // wall time alone.
    double cpuMs = 0;
};

// One side of a round: a program, its arguments and environment, and where its output goes.
struct Command {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QString outputFile; // standard output, and error in the same name with ".err"; or none
};

QString errorFileOf(const Command& command) {
    return command.outputFile.isEmpty() ? QProcess::nullDevice() : command.outputFile + u".err"_s;
}

bool runTimed(const Command& command, Timing& timing) {
    QProcess process;
    process.setProcessEnvironment(command.environment);
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    const QString output =
        command.outputFile.isEmpty() ? QProcess::nullDevice() : command.outputFile;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(errorFileOf(command));
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    process.start();
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    timing.wallMs = timer.nsecsElapsed() / 1e6;
    timing.cpuMs = childrenCpuMs() - cpuBefore;
    return ok;
}

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A side started in a process group of its own and frozen before its program begins.
struct FrozenSide {
    pid_t pid = -1;
    int exitFd = -1; // readable once the side has ended
    double activeMs = 0;
    bool ended = false;
    bool ok = false;
    double cpuMs = 0;
};

FrozenSide startFrozen(const Command& command) {
    // Everything the child needs is made before fork: after it, only exec-safe calls.
    std::vector<std::string> arguments{command.program.toStdString()};
    for (const QString& argument : command.arguments)
        arguments.push_back(QFile::encodeName(argument).toStdString());
    std::vector<std::string> environment;
    for (const QString& entry : command.environment.toStringList())
        environment.push_back(entry.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string output =
        QFile::encodeName(command.outputFile.isEmpty() ? QProcess::nullDevice()
                                                       : command.outputFile)
            .toStdString();
    const std::string errors = QFile::encodeName(errorFileOf(command)).toStdString();

    FrozenSide side;
    side.pid = ::fork();
    if (side.pid == 0) {
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::raise(SIGSTOP);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (side.pid < 0)
        return side;
    ::setpgid(side.pid, side.pid); // also from here, so the group exists before it is signalled
    int status = 0;
    ::waitpid(side.pid, &status, WUNTRACED); // until it has frozen itself
    side.exitFd = static_cast<int>(::syscall(SYS_pidfd_open, side.pid, 0));
    return side;
}

// Runs both sides by turns of `sliceMs`, `first` first; true when both ended well.
bool runSliced(const Command& a, const Command& b, bool bFirst, double sliceMs, Timing& aTiming,
               Timing& bTiming) {
    FrozenSide sides[2] = {startFrozen(a), startFrozen(b)};
    for (const FrozenSide& side : sides)
        if (side.pid < 0 || side.exitFd < 0) {
            std::fprintf(stderr, "could not start a side\n");
            return false;
        }
    int turn = bFirst ? 1 : 0;
    while (!sides[0].ended || !sides[1].ended) {
        if (sides[turn].ended)
            turn = 1 - turn;
        FrozenSide& side = sides[turn];
        const bool alone = sides[1 - turn].ended;
        ::kill(-side.pid, SIGCONT);
        const double from = nowMs();
        pollfd exit{side.exitFd, POLLIN, 0};
        int ready = 0;
        do { // a signal may cut the wait short: the slice goes on to its end
            const double left = sliceMs - (nowMs() - from);
            ready = ::poll(&exit, 1, alone ? -1 : std::max(0, static_cast<int>(left)));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            ::kill(-side.pid, SIGSTOP);
        side.activeMs += nowMs() - from;
        if (ready > 0) {
            int status = 0;
            rusage usage{};
            ::wait4(side.pid, &status, 0, &usage);
            side.cpuMs = cpuMsOf(usage);
            side.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            side.ended = true;
            ::close(side.exitFd);
        }
        turn = 1 - turn;
    }
    aTiming = {sides[0].activeMs, sides[0].cpuMs};
    bTiming = {sides[1].activeMs, sides[1].cpuMs};
    return sides[0].ok && sides[1].ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int imagesPerKind = argc > 2 ? std::max(1, atoi(argv[2]) / 2) : 100;
    const bool steady = argc > 3 && QByteArray(argv[3]) == "steady";
    const bool sliced = argc > 3 && QByteArray(argv[3]) == "sliced";
    const bool control = sliced && argc > 4 && QByteArray(argv[4]) == "control";
    constexpr double sliceMs = 250;
    QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    const QString ovalith = QCoreApplication::applicationDirPath() + u"/ovalith"_s;
    const QString steadyTool = QCoreApplication::applicationDirPath() + u"/ovalith-steady-tool"_s;
    if (ffmpeg.isEmpty() || pngquant.isEmpty() || !QFile::exists(ovalith) ||
        (steady && !QFile::exists(steadyTool))) {
        std::fprintf(stderr, "needs ffmpeg, pngquant, %s and %s\n", qPrintable(ovalith),
                     qPrintable(steadyTool));
        return 2;
    }

    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (steady) {
        // The stand-in under the names the runner checks, with the results it hands out.
        const QDir tools(root.filePath(u"steady"_s));
        QDir().mkpath(tools.path());
        ffmpeg = tools.filePath(u"ffmpeg"_s);
        pngquant = tools.filePath(u"pngquant"_s);
        QFile::link(steadyTool, ffmpeg);
        QFile::link(steadyTool, pngquant);
        BatchPictures::screenshot(1, QSize(160, 120)).save(tools.filePath(u"result.png"_s));
        BatchPictures::photo(1, QSize(160, 120)).save(tools.filePath(u"result.jpg"_s));
        environment.insert(u"STEADY_TOOL_RESULTS"_s, tools.path());
    }
    const QDir inputs(root.filePath(u"inputs"_s));
    QDir().mkpath(inputs.path());
    QStringList paths;
    for (int i = 0; i < imagesPerKind; ++i) {
        const QString name = inputs.filePath(u"img%1."_s.arg(i, 4, 10, QChar(u'0')));
        BatchPictures::screenshot(i, QSize(160, 120)).save(name + u"png"_s);
        BatchPictures::photo(i, QSize(160, 120)).save(name + u"jpg"_s);
        paths << name + u"png"_s << name + u"jpg"_s;
    }

    std::vector<double> runnerTimes, shellTimes, runnerCpu, shellCpu, roundRatios;
    for (int round = 0; round < rounds; ++round) {
        // A, B, B, A, ...: a load that rises or falls during the run does not favour one side.
        const bool shellFirst = round % 2 == 1;
        // Through the runner, with its own settings folder and output folder.
        const QString runnerOut = root.filePath(u"runner%1"_s.arg(round));
        QDir().mkpath(runnerOut);
        Command runnerCommand;
        runnerCommand.environment = environment;
        runnerCommand.environment.insert(u"XDG_CONFIG_HOME"_s,
                                         root.filePath(u"config%1"_s.arg(round)));
        runnerCommand.program = ovalith;
        runnerCommand.arguments = QStringList{u"compress"_s,
                                              u"--set"_s,
                                              u"ffmpegPath="_s + ffmpeg,
                                              u"--set"_s,
                                              u"pngquantPath="_s + pngquant,
                                              u"--set"_s,
                                              u"outputFolder=custom"_s,
                                              u"--set"_s,
                                              u"customOutputFolder="_s + runnerOut} +
                                  paths;
        runnerCommand.outputFile = root.filePath(u"runner%1.txt"_s.arg(round));

        // The same command lines, written out as a shell script.
        const QString shellOut = root.filePath(u"shell%1"_s.arg(round));
        QDir().mkpath(shellOut);
        QString script;
        for (const QString& path : std::as_const(paths)) {
            const bool png = path.endsWith(u".png"_s);
            const QString name = QFileInfo(path).fileName();
            const QString out = shellOut + u'/' + name;
            const QStringList arguments =
                png ? ImageCommand::pngquantArguments(path, out, ImageQuality::highest)
                    : ImageCommand::ffmpegArguments(
                          path, out, ImageCommand::Tool::ffmpegQuality, ImageQuality::highest,
                          std::nullopt,
                          QString::fromStdString(LiteralMediaFile::stillImageReaderName(
                              QFile::encodeName(path).toStdString())));
            script += BatchPictures::quoted(png ? pngquant : ffmpeg);
            for (const QString& argument : arguments)
                script += u' ' + BatchPictures::quoted(argument);
            script += u'\n';
        }
        const QString scriptPath = root.filePath(u"commands%1.sh"_s.arg(round));
        QFile scriptFile(scriptPath);
        scriptFile.open(QIODevice::WriteOnly);
        scriptFile.write(script.toUtf8());
        scriptFile.close();
        Command shellCommand;
        shellCommand.environment = environment;
        shellCommand.program = u"/bin/sh"_s;
        shellCommand.arguments = {scriptPath};

        const auto reportRunnerFailure = [&] {
            QFile report(runnerCommand.outputFile);
            if (report.open(QIODevice::ReadOnly))
                for (const QByteArray& line : report.readAll().split('\n'))
                    if (line.startsWith("FAILED"))
                        std::fprintf(stderr, "%s\n", line.constData());
            QFile errors(errorFileOf(runnerCommand));
            if (errors.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "%s", errors.readAll().constData());
            std::fprintf(stderr, "ovalith compress or the shell script failed\n");
        };
        std::optional<Timing> runner, shell;
        if (sliced) {
            Timing runnerTiming, shellTiming;
            if (!runSliced(control ? shellCommand : runnerCommand, shellCommand, shellFirst,
                           sliceMs, runnerTiming, shellTiming)) {
                reportRunnerFailure();
                return 1;
            }
            runner = runnerTiming;
            shell = shellTiming;
        } else {
            Timing runnerTiming, shellTiming;
            const bool ok = (!shellFirst || runTimed(shellCommand, shellTiming)) &&
                            runTimed(runnerCommand, runnerTiming) &&
                            (shellFirst || runTimed(shellCommand, shellTiming));
            if (!ok) {
                reportRunnerFailure();
                return 1;
            }
            runner = runnerTiming;
            shell = shellTiming;
        }
        runnerTimes.push_back(runner->wallMs);
        shellTimes.push_back(shell->wallMs);
        runnerCpu.push_back(runner->cpuMs);
        shellCpu.push_back(shell->cpuMs);
        roundRatios.push_back(runner->wallMs / shell->wallMs);
        std::printf("  round %d (%s first): ovalith %.0f ms (cpu %.0f), shell %.0f ms (cpu %.0f), "
                    "ratio %.3f\n",
                    round + 1, shellFirst ? "shell" : "ovalith", runner->wallMs, runner->cpuMs,
                    shell->wallMs, shell->cpuMs, roundRatios.back());
        std::fflush(stdout);
    }

    const double runnerMs = BatchPictures::median(runnerTimes);
    const double shellMs = BatchPictures::median(shellTimes);
    std::printf("%d PNGs (pngquant) and %d JPEGs (ffmpeg), 160x120, median of %d rounds%s\n",
                imagesPerKind, imagesPerKind, rounds,
                steady    ? "; tools: a stand-in of steady duration"
                : control ? "; the two sides by turns of 250 ms, both the shell script"
                : sliced  ? "; the two sides by turns of 250 ms"
                          : "");
    std::printf("  ovalith compress: %8.0f ms, cpu %8.0f ms\n", runnerMs,
                BatchPictures::median(runnerCpu));
    std::printf("  shell script:     %8.0f ms, cpu %8.0f ms\n", shellMs,
                BatchPictures::median(shellCpu));
    std::printf("  wall-time ratio: %.3f (goal <= 1.02); median of the rounds' ratios %.3f\n",
                runnerMs / shellMs, BatchPictures::median(roundRatios));
    QFile load(u"/proc/loadavg"_s);
    if (load.open(QIODevice::ReadOnly))
        std::printf("  load average: %s", load.readAll().constData());
    return 0;
}
