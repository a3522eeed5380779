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
//   bench_runner_overhead_ratio [rounds, default 3] [files, default 200] [steady]
#include "engine/ImageCommand.h"
#include "engine/LiteralMediaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Photo-like gradients for the JPEGs.
QImage photo(int index) {
    QImage image(160, 120, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                QColor((x * 3 + index) % 256, (y * 5 + index) % 256,
                                       ((x + y) * 2 + index * 7) % 256));
    return image;
}

// Screenshot-like flat blocks for the PNGs: smooth full-colour gradients are beyond pngquant's
// highest quality range, and such a job fails without a result.
QImage screenshot(int index) {
    QImage image(160, 120, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int block = (x / 16 + y / 12 * 10 + index) % 48;
            image.setPixelColor(x, y, QColor(block * 5, 255 - block * 5, (block * 37) % 256));
        }
    return image;
}

QString quoted(const QString& text) {
    QString inner = text;
    inner.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + inner + u"'"_s;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wallMs = 0;
    // User and system time of the whole process tree: a side that only waits longer shows in the
    // wall time alone.
    double cpuMs = 0;
};

bool runTimed(QProcess& process, Timing& timing) {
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int imagesPerKind = argc > 2 ? std::max(1, atoi(argv[2]) / 2) : 100;
    const bool steady = argc > 3 && QByteArray(argv[3]) == "steady";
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
        screenshot(1).save(tools.filePath(u"result.png"_s));
        photo(1).save(tools.filePath(u"result.jpg"_s));
        environment.insert(u"STEADY_TOOL_RESULTS"_s, tools.path());
    }
    const QDir inputs(root.filePath(u"inputs"_s));
    QDir().mkpath(inputs.path());
    QStringList paths;
    for (int i = 0; i < imagesPerKind; ++i) {
        const QString name = inputs.filePath(u"img%1."_s.arg(i, 4, 10, QChar(u'0')));
        screenshot(i).save(name + u"png"_s);
        photo(i).save(name + u"jpg"_s);
        paths << name + u"png"_s << name + u"jpg"_s;
    }

    std::vector<double> runnerTimes, shellTimes, runnerCpu, shellCpu, roundRatios;
    for (int round = 0; round < rounds; ++round) {
        // A, B, B, A, ...: a load that rises or falls during the run does not favour one side.
        const bool shellFirst = round % 2 == 1;
        auto runOvalith = [&]() -> std::optional<Timing> {
            // Through the runner, with its own settings folder and output folder.
            const QString runnerOut = root.filePath(u"runner%1"_s.arg(round));
            QDir().mkpath(runnerOut);
            QProcess runner;
            QProcessEnvironment env = environment;
            env.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config%1"_s.arg(round)));
            runner.setProcessEnvironment(env);
            runner.setProgram(ovalith);
            runner.setArguments(QStringList{u"compress"_s, u"--set"_s, u"ffmpegPath="_s + ffmpeg,
                                            u"--set"_s, u"pngquantPath="_s + pngquant, u"--set"_s,
                                            u"outputFolder=custom"_s, u"--set"_s,
                                            u"customOutputFolder="_s + runnerOut} +
                                paths);
            runner.setStandardInputFile(QProcess::nullDevice());
            Timing timing;
            if (!runTimed(runner, timing)) {
                const QByteArray report = runner.readAllStandardOutput();
                for (const QByteArray& line : report.split('\n'))
                    if (line.startsWith("FAILED"))
                        std::fprintf(stderr, "%s\n", line.constData());
                std::fprintf(stderr, "ovalith compress failed: %s\n",
                             runner.readAllStandardError().constData());
                return std::nullopt;
            }
            return timing;
        };
        auto runShell = [&]() -> std::optional<Timing> {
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
                              QString::fromStdString(LiteralMediaFile::demuxerName(
                                  QFile::encodeName(path).toStdString())));
                script += quoted(png ? pngquant : ffmpeg);
                for (const QString& argument : arguments)
                    script += u' ' + quoted(argument);
                script += u'\n';
            }
            const QString scriptPath = root.filePath(u"commands%1.sh"_s.arg(round));
            QFile scriptFile(scriptPath);
            scriptFile.open(QIODevice::WriteOnly);
            scriptFile.write(script.toUtf8());
            scriptFile.close();
            QProcess shell;
            shell.setProcessEnvironment(environment);
            shell.setProgram(u"/bin/sh"_s);
            shell.setArguments({scriptPath});
            shell.setStandardInputFile(QProcess::nullDevice());
            shell.setStandardOutputFile(QProcess::nullDevice());
            shell.setStandardErrorFile(QProcess::nullDevice());
            Timing timing;
            if (!runTimed(shell, timing)) {
                std::fprintf(stderr, "the shell script failed\n");
                return std::nullopt;
            }
            return timing;
        };
        std::optional<Timing> shell = shellFirst ? runShell() : std::nullopt;
        if (shellFirst && !shell)
            return 1;
        const std::optional<Timing> runner = runOvalith();
        if (!runner)
            return 1;
        if (!shellFirst && !(shell = runShell()))
            return 1;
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

    const double runnerMs = median(runnerTimes);
    const double shellMs = median(shellTimes);
    std::printf("%d PNGs (pngquant) and %d JPEGs (ffmpeg), 160x120, median of %d rounds%s\n",
                imagesPerKind, imagesPerKind, rounds,
                steady ? "; tools: a stand-in of steady duration" : "");
    std::printf("  ovalith compress: %8.0f ms, cpu %8.0f ms\n", runnerMs, median(runnerCpu));
    std::printf("  shell script:     %8.0f ms, cpu %8.0f ms\n", shellMs, median(shellCpu));
    std::printf("  wall-time ratio: %.3f (goal <= 1.02); median of the rounds' ratios %.3f\n",
                runnerMs / shellMs, median(roundRatios));
    QFile load(u"/proc/loadavg"_s);
    if (load.open(QIODevice::ReadOnly))
        std::printf("  load average: %s", load.readAll().constData());
    return 0;
}
