// ovalith-gifski against ffmpeg's own two-pass GIF pipeline (palettegen, then paletteuse), at
// the same width and frame rate, on three different clips made here with ffmpeg. For each it
// prints the file size, the SSIM against the source frames scaled the same way (ffmpeg's ssim
// filter, all planes) and the wall time, and whether ovalith-gifski at quality 90 is no larger,
// has the higher SSIM and takes at most twice the time.
//
//   bench_gif_encoder [seconds per clip, default 5]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes synthetic H.264 clips with ffmpeg, turns each into a GIF with both encoders at this width
// and frame rate, and compares size, SSIM and wall time. Every external program goes through run,
// which waits for it and can hand back its error output and its time. A failed encoding ends the
// benchmark with status 1, while a failed SSIM measurement counts as 0. Missed goals are printed
// but leave the exit status at 0.
constexpr int width = 480;
constexpr int fps = 15;

// The rate factor is kept as text because it goes straight into ffmpeg's argument list.
struct Clip {
    const char* name;
    QString source; // an ffmpeg lavfi graph
    QString crf;
};

struct Result {
    qint64 bytes = 0;
    double ssim = 0;
    double seconds = 0;
};

// Runs a program to its end and tells whether it exited normally with code 0. The two optional
// outputs are filled in on failure too. The time is wall time and includes starting the process.
bool run(const QString& program, const QStringList& arguments, QByteArray* standardError = nullptr,
         double* seconds = nullptr) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // -1 removes QProcess's default limit of 30 seconds, which a slow encoding could exceed.
    process.waitForFinished(-1);
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    const QByteArray error = process.readAllStandardError();
    if (standardError)
        *standardError = error;
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), error.constData());
    return ok;
}

// The ssim filter compares frames of equal size and format, so the clip is brought to the GIF's
// frame rate and width, 640x360 becoming 480x270, and both are converted to planar RGB. The GIF is
// not scaled, since it already has that width. Gives 0 when ffmpeg fails or prints no score.
double ssimOf(const QString& gif, const QString& clip) {
    const QString graph = u"[0:v]fps=%1,format=gbrp[a];[1:v]fps=%1,scale=%2:-1:flags=lanczos,"
                          "format=gbrp[b];[a][b]ssim"_s.arg(fps)
                              .arg(width);
    QByteArray log;
    // No "-v error" here, unlike in the encoding calls: ffmpeg logs the SSIM summary at info
    // level, and that option would suppress it.
    if (!run(u"ffmpeg"_s,
             {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, gif, u"-i"_s, clip, u"-lavfi"_s, graph,
              u"-f"_s, u"null"_s, u"-"_s},
             &log))
        return 0;
    // From "All:0.9712 (15.4)" this captures 0.9712; the space ends the match.
    const auto match = QRegularExpression(u"All:([0-9.]+)"_s).match(QString::fromUtf8(log));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    // The encoder is looked for beside this benchmark's own binary. applicationDirPath needs the
    // application object made above.
    const QString encoder = QCoreApplication::applicationDirPath() + u"/ovalith-gifski"_s;
    if (!QFileInfo(encoder).isExecutable()) {
        std::fprintf(stderr, "no encoder at %s\n", qPrintable(encoder));
        return 1;
    }
    QTemporaryDir folder;
    const Clip clips[] = {
        {"test pattern", u"testsrc2=size=640x360:rate=30"_s, u"18"_s},
        {"fractal zoom", u"mandelbrot=size=640x360:rate=30:end_scale=0.05"_s, u"18"_s},
        {"gradients with grain",
         u"gradients=size=640x360:rate=30:speed=0.02:n=4,noise=alls=8:allf=t"_s, u"23"_s},
    };

    std::printf("%d px wide, %d fps, %.1f s clips of 640x360 at 30 fps (H.264)\n", width, fps,
                seconds);
    std::printf("%-22s %-14s %10s %8s %8s\n", "clip", "encoder", "bytes", "SSIM", "seconds");
    int goalsMet = 0;
    for (const Clip& clip : clips) {
        const QString source =
            folder.filePath(QString::fromLatin1(clip.name).replace(u' ', u'_') + u".mp4"_s);
        // The lavfi sources have no end of their own, so -t is what stops the encoding.
        if (!run(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  clip.source, u"-t"_s, QString::number(seconds), u"-c:v"_s, u"libx264"_s,
                  u"-crf"_s, clip.crf, u"-pix_fmt"_s, u"yuv420p"_s, source}))
            return 1;

        Result ffmpeg, ours;
        const QString ffmpegGif = source + u".ffmpeg.gif"_s;
        // palettegen has to read the whole clip before it gives out its palette, so split keeps a
        // second copy of the frames for paletteuse. Both passes run in one process, and its time
        // covers them together.
        const QString filters = u"fps=%1,scale=%2:-1:flags=lanczos,split[a][b];[a]palettegen[p];"
                                "[b][p]paletteuse"_s.arg(fps)
                                    .arg(width);
        if (!run(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s, u"-i"_s, source, u"-vf"_s, filters,
                  ffmpegGif},
                 nullptr, &ffmpeg.seconds))
            return 1;
        const QString ourGif = source + u".ovalith.gif"_s;
        if (!run(encoder,
                 {u"--width"_s, QString::number(width), u"--fps"_s, QString::number(fps),
                  u"--quality"_s, u"90"_s, u"-o"_s, ourGif, source},
                 nullptr, &ours.seconds))
            return 1;
        ffmpeg.bytes = QFileInfo(ffmpegGif).size();
        ours.bytes = QFileInfo(ourGif).size();
        ffmpeg.ssim = ssimOf(ffmpegGif, source);
        ours.ssim = ssimOf(ourGif, source);

        std::printf("%-22s %-14s %10lld %8.4f %8.2f\n", clip.name, "ffmpeg", ffmpeg.bytes,
                    ffmpeg.ssim, ffmpeg.seconds);
        std::printf("%-22s %-14s %10lld %8.4f %8.2f\n", "", "ovalith-gifski", ours.bytes, ours.ssim,
                    ours.seconds);
        // A tie passes on size but not on SSIM. For example, 900000 bytes against 1000000 prints
        // -10.0% and ok.
        const bool smaller = ours.bytes <= ffmpeg.bytes;
        const bool sharper = ours.ssim > ffmpeg.ssim;
        // 3.0 s against 1.5 s is x2.00 and still passes.
        const bool quick = ours.seconds <= 2 * ffmpeg.seconds;
        std::printf("%-22s size %+.1f%% %s, SSIM %+.4f %s, time x%.2f %s\n", "",
                    100.0 * (ours.bytes - ffmpeg.bytes) / ffmpeg.bytes, smaller ? "ok" : "MISSED",
                    ours.ssim - ffmpeg.ssim, sharper ? "ok" : "MISSED",
                    ours.seconds / ffmpeg.seconds, quick ? "ok" : "MISSED");
        // A clip counts when it meets the three goals together; the bool adds 0 or 1.
        goalsMet += smaller && sharper && quick;
    }
    // The 3 is written out, so it has to follow the clip list when clips are added or removed.
    std::printf("all goals met on %d of 3 clips\n", goalsMet);
    return 0;
}
