// Jobs side by side: 150 small JPEGs and PNGs (640x400, half each) through `ovalith compress`
// with the automatic number of jobs at once, against `-j 1`, and beside them the same tool
// command lines from a shell one at a time and N at a time with GNU parallel (each tool with
// OMP_NUM_THREADS=1, as Ovalith gives a tool that shares the machine), which shows what the
// machine itself allows. The four sides take turns within each round, in an order that rotates
// from round to round; medians of the rounds. Goals: Ovalith's side-by-side batch within 3 % of
// GNU parallel's wall time, and at most 0.60 of the serial batch on 2 cores whose cores scale.
//
// Then a mixed batch (three short videos among the pictures), automatic against -j 1: the
// videos' own total time (from --json) no worse than serial, the batch's wall time lower.
//
// The machine's own scaling is printed first: two threads of the same arithmetic at once
// against one (1.00: the cores scale fully; 2.00: two threads get one core's work done).
//
// Ovalith encodes JPEG results in process; the shell sides run ffmpeg for them, so with JPEGs in
// the batch the comparison with GNU parallel is of different encoders. "png" makes every file a
// PNG (pngquant on every side): the same command lines, the like-for-like comparison.
//
//   bench_runner_parallel_ratio [rounds, default 5] [files, default 150] [png]
#include "BatchPictures.h"
#include "commands/ImageCommand.h"
#include "engine/SlotRules.h"
#include "media/LiteralMediaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wall time in ms of a command, or a negative number when it failed.
double timed(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment, QByteArray* output = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    return ok ? ms : -1;
}

// The machine's scaling: the time of the same work on two threads at once over one thread's.
double machineScaling() {
    const auto work = [] {
        volatile double sum = 0;
        for (long i = 1; i < 150'000'000; ++i)
            sum = sum + 1.0 / double(i);
    };
    QElapsedTimer timer;
    timer.start();
    work();
    const double one = timer.nsecsElapsed();
    timer.restart();
    std::thread a(work), b(work);
    a.join();
    b.join();
    return timer.nsecsElapsed() / one;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int perKind = argc > 2 ? std::max(1, atoi(argv[2]) / 2) : 75;
    const bool pngOnly = argc > 3 && QByteArray(argv[3]) == "png";
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    const QString parallel = QStandardPaths::findExecutable(u"parallel"_s);
    const QString ovalith = QCoreApplication::applicationDirPath() + u"/ovalith"_s;
    if (ffmpeg.isEmpty() || pngquant.isEmpty() || parallel.isEmpty() || !QFile::exists(ovalith)) {
        std::fprintf(stderr, "needs ffmpeg, pngquant, GNU parallel (Debian: parallel) and %s\n",
                     qPrintable(ovalith));
        return 2;
    }
    const int cores = SlotRules::usableCores();
    std::printf("usable cores: %d; machine scaling (two threads at once / one): %.2f\n", cores,
                machineScaling());
    std::fflush(stdout);

    QTemporaryDir root;
    const QDir inputs(root.filePath(u"inputs"_s));
    QDir().mkpath(inputs.path());
    QStringList paths;
    for (int i = 0; i < perKind; ++i) {
        const QString name = inputs.filePath(u"img%1."_s.arg(i, 4, 10, QChar(u'0')));
        BatchPictures::screenshot(i, QSize(640, 400)).save(name + u"png"_s);
        if (pngOnly) {
            BatchPictures::screenshot(i + perKind, QSize(640, 400)).save(name + u"b.png"_s);
            paths << name + u"png"_s << name + u"b.png"_s;
            continue;
        }
        BatchPictures::photo(i, QSize(640, 400)).save(name + u"jpg"_s, nullptr, 95);
        paths << name + u"png"_s << name + u"jpg"_s;
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    int runNumber = 0;
    const auto runOvalith = [&](const QString& jobs, const QStringList& files,
                                QByteArray* json = nullptr) {
        const QString out = root.filePath(u"out%1"_s.arg(++runNumber));
        QDir().mkpath(out);
        QProcessEnvironment own = environment;
        own.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config%1"_s.arg(runNumber)));
        QStringList arguments{u"compress"_s,
                              u"-j"_s,
                              jobs,
                              u"--set"_s,
                              u"ffmpegPath="_s + ffmpeg,
                              u"--set"_s,
                              u"pngquantPath="_s + pngquant,
                              u"-o"_s,
                              out};
        if (json)
            arguments << u"--json"_s;
        return timed(ovalith, arguments + files, own, json);
    };
    // The same command lines as a list, for sh and for GNU parallel.
    const auto commandList = [&](const QString& prefix) {
        const QString out = root.filePath(u"out%1"_s.arg(++runNumber));
        QDir().mkpath(out);
        QString lines;
        for (const QString& path : std::as_const(paths)) {
            const bool png = path.endsWith(u".png"_s);
            const QString result = out + u'/' + QFileInfo(path).fileName();
            const QStringList arguments =
                png ? ImageCommand::pngquantArguments(path, result, ImageQuality::highest)
                    : ImageCommand::ffmpegArguments(
                          path, result, ImageCommand::Tool::ffmpegQuality, ImageQuality::highest,
                          std::nullopt,
                          QString::fromStdString(LiteralMediaFile::stillImageReaderName(
                              QFile::encodeName(path).toStdString())));
            lines += prefix + BatchPictures::quoted(png ? pngquant : ffmpeg);
            for (const QString& argument : arguments)
                lines += u' ' + BatchPictures::quoted(argument);
            lines += u'\n';
        }
        const QString file = root.filePath(u"commands%1.sh"_s.arg(runNumber));
        QFile script(file);
        script.open(QIODevice::WriteOnly);
        script.write(lines.toUtf8());
        return file;
    };

    enum Side { automatic, serial, shell, gnuParallel, sideCount };
    const char* names[sideCount] = {"ovalith -j 0 (automatic)", "ovalith -j 1",
                                    "shell, one at a time", "GNU parallel"};
    std::vector<double> times[sideCount];
    for (int round = 0; round < rounds; ++round) {
        std::printf("  round %d:", round + 1);
        for (int turn = 0; turn < sideCount; ++turn) {
            const Side side = Side((turn + round) % sideCount);
            double ms = -1;
            switch (side) {
            case automatic:
                ms = runOvalith(u"0"_s, paths);
                break;
            case serial:
                ms = runOvalith(u"1"_s, paths);
                break;
            case shell:
                ms = timed(u"/bin/sh"_s, {commandList({})}, environment);
                break;
            case gnuParallel:
                ms = timed(parallel,
                           {u"-j"_s, QString::number(cores), u"--arg-file"_s,
                            commandList(u"OMP_NUM_THREADS=1 "_s)},
                           environment);
                break;
            case sideCount:
                break;
            }
            if (ms < 0) {
                std::fprintf(stderr, "\n%s failed\n", names[side]);
                return 1;
            }
            times[side].push_back(ms);
            std::printf(" %s %.0f ms;", names[side], ms);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    double medians[sideCount];
    if (pngOnly)
        std::printf("%d PNGs (pngquant), 640x400, medians of %d rounds:\n", 2 * perKind, rounds);
    else
        std::printf("%d PNGs (pngquant) and %d JPEGs (Ovalith: in process; shell sides: "
                    "ffmpeg), 640x400, medians of %d rounds:\n",
                    perKind, perKind, rounds);
    for (int side = 0; side < sideCount; ++side) {
        medians[side] = BatchPictures::median(times[side]);
        std::printf("  %-28s %8.0f ms\n", names[side], medians[side]);
    }
    std::printf("  side by side / one at a time: %.3f (goal <= 0.60 on 2 cores that scale)\n",
                medians[automatic] / medians[serial]);
    std::printf("  side by side / GNU parallel:  %.3f (goal <= 1.03)\n",
                medians[automatic] / medians[gnuParallel]);
    std::printf("  GNU parallel / shell:         %.3f (what the machine allows)\n",
                medians[gnuParallel] / medians[shell]);

    // A mixed batch: three videos among the pictures.
    QStringList mixed = paths.mid(0, std::min<qsizetype>(paths.size(), 60));
    for (int i = 0; i < 3; ++i) {
        const QString clip = inputs.filePath(u"clip%1.mp4"_s.arg(i));
        QProcess::execute(ffmpeg,
                          {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                           u"testsrc2=s=640x360:r=30:d=4"_s, u"-pix_fmt"_s, u"yuv420p"_s, clip});
        mixed.insert(std::min<qsizetype>(i * 20, mixed.size()), clip);
    }
    std::vector<double> wall[2], videoSeconds[2];
    for (int round = 0; round < std::max(3, rounds / 2); ++round)
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn + round) % 2; // 0: automatic, 1: one at a time
            QByteArray json;
            const double ms = runOvalith(side == 0 ? u"0"_s : u"1"_s, mixed, &json);
            if (ms < 0) {
                std::fprintf(stderr, "the mixed batch failed\n");
                return 1;
            }
            double seconds = 0;
            for (const QByteArray& line : json.split('\n')) {
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                if (object.value(u"kind"_s).toString() == u"video"_s)
                    seconds += object.value(u"seconds"_s).toDouble();
            }
            wall[side].push_back(ms);
            videoSeconds[side].push_back(seconds);
        }
    std::printf("mixed batch (3 four-second videos among %lld pictures), medians:\n",
                static_cast<long long>(mixed.size() - 3));
    std::printf("  automatic: wall %.0f ms, videos %.2f s\n", BatchPictures::median(wall[0]),
                BatchPictures::median(videoSeconds[0]));
    std::printf("  -j 1:      wall %.0f ms, videos %.2f s\n", BatchPictures::median(wall[1]),
                BatchPictures::median(videoSeconds[1]));
    std::printf("  wall ratio %.3f (goal < 1), videos' time ratio %.3f (goal <= 1)\n",
                BatchPictures::median(wall[0]) / BatchPictures::median(wall[1]),
                BatchPictures::median(videoSeconds[0]) / BatchPictures::median(videoSeconds[1]));
    // Memory of in-process encodes side by side: the pictures made into WebP (the encoder runs
    // in Ovalith's own process), peak resident size of the whole command.
    const auto peakMegabytes = [&](const QString& jobs) {
        const QString out = root.filePath(u"out%1"_s.arg(++runNumber));
        QProcessEnvironment own = environment;
        own.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config%1"_s.arg(runNumber)));
        const QString report = root.filePath(u"rss%1.txt"_s.arg(runNumber));
        QStringList arguments{u"-f"_s,   u"%M"_s, u"-o"_s,
                              report,    ovalith, u"compress"_s,
                              u"-j"_s,   jobs,    u"--image-format"_s,
                              u"webp"_s, u"-o"_s, out};
        if (timed(u"/usr/bin/time"_s, arguments + paths.mid(0, 40), own) < 0)
            return -1.0;
        QFile file(report);
        file.open(QIODevice::ReadOnly);
        return file.readAll().trimmed().split('\n').last().toDouble() / 1024.0;
    };
    const double serialPeak = peakMegabytes(u"1"_s);
    const double parallelPeak = peakMegabytes(u"0"_s);
    std::printf("WebP in process, 40 pictures: peak resident %.0f MB with -j 1, %.0f MB with "
                "%d at once (goal <= %d x the first)\n",
                serialPeak, parallelPeak, cores, cores);
    QFile load(u"/proc/loadavg"_s);
    if (load.open(QIODevice::ReadOnly))
        std::printf("  load average: %s", load.readAll().constData());
    return 0;
}
