// The size-SSIM curves of ovalith-gifski (over its quality range) and of ffmpeg's own two-pass
// GIF pipeline (palettegen, then paletteuse, with and without dithering, 256, 64 and 32
// colours), on four kinds of clip made here with ffmpeg: a terminal recording of scrolling text,
// a pan over a real photo, a fractal zoom, and a test pattern with noise that changes every frame
// (like a camera's grain). Each clip is 480 px wide at 15 fps, stored as PNG frames (a Matroska
// file of PNG pictures, the one form both encoders read), so both start from the same pixels and
// neither scales. SSIM is taken against those frames (ffmpeg's ssim filter, all planes).
//
// For each clip it prints every encode (bytes, SSIM, seconds), then a table of the bytes each
// encoder needs for SSIM 0.80 to 0.99, read off its curve: the smallest files that reach each
// SSIM (the lower edge of its points), with straight lines between neighbours.
//
// Goals, per clip: at every SSIM ffmpeg reaches, ovalith-gifski needs at most ffmpeg's bytes (the
// best of all its settings), and it reaches ffmpeg's highest SSIM; from quality 100 down to 10,
// each step of 10 gives a smaller file with a lower SSIM; quality 90 takes at most 1.5 times
// ffmpeg's default pipeline (sierra2_4a, 256 colours; medians of interleaved runs).
//
//   bench_gif_encoder_size_ssim [seconds per clip, default 3] [timing rounds, default 3]
//       [photo, default /usr/share/backgrounds/mate/nature/Garden.jpg (Debian's mate-backgrounds)]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int width = 480;
constexpr int fps = 15;
constexpr int ourQualities[] = {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr int timedQuality = 90;
const char* const ditherSettings[] = {"none", "bayer:bayer_scale=3", "floyd_steinberg",
                                      "sierra2_4a"};
constexpr int colourSettings[] = {256, 64, 32};
const char* const defaultDither = "sierra2_4a"; // paletteuse's own default
constexpr double tableSsims[] = {0.80, 0.85, 0.88, 0.90, 0.92, 0.94, 0.96, 0.98, 0.99};
const char* const defaultPhoto = "/usr/share/backgrounds/mate/nature/Garden.jpg";

struct Clip {
    QString name;
    QStringList inputs; // ffmpeg's input arguments
    QString filters;    // from them to 480 px wide frames at 15 fps
};

struct Point {
    QString encoder; // the table's column
    QString setting;
    qint64 bytes = 0;
    double ssim = 0;
    double seconds = 0;
};

// Waits without a time limit and tells whether the program exited normally with code 0. The
// optional outputs are filled in on failure too, and the time includes starting the process.
bool run(const QString& program, const QStringList& arguments, QByteArray* standardError = nullptr,
         double* seconds = nullptr) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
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

double ssimOf(const QString& gif, const QString& frames) {
    // A GIF frame that changes nothing is merged into the one before it; fps lays the frames
    // back on the grid.
    // The ssim filter pairs frames by time, so both sides get exact times on the 15 fps grid:
    // the PNG frames by their number (Matroska keeps milliseconds), the GIF's (in hundredths)
    // by the slot each falls in, with a third of a frame to spare for rounding.
    const QString graph =
        u"[0:v]setpts=PTS+0.02/TB,fps=%1:round=down,setpts=N/%1/TB,format=gbrp[a];"
        "[1:v]setpts=N/%1/TB,format=gbrp[b];[a][b]ssim"_s.arg(fps);
    QByteArray log;
    if (!run(u"ffmpeg"_s,
             {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, gif, u"-i"_s, frames, u"-lavfi"_s, graph,
              u"-f"_s, u"null"_s, u"-"_s},
             &log))
        return 0;
    const auto match = QRegularExpression(u"All:([0-9.]+)"_s).match(QString::fromUtf8(log));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

std::optional<double> encodeWithFfmpeg(const QString& frames, const QString& gif,
                                       const QString& dither, int colours) {
    const QString filters = u"fps=%1,scale=%2:-1:flags=lanczos,split[a][b];"
                            "[a]palettegen=max_colors=%3[p];[b][p]paletteuse=dither=%4"_s.arg(fps)
                                .arg(width)
                                .arg(colours)
                                .arg(dither);
    double seconds = 0;
    if (!run(u"ffmpeg"_s,
             {u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s, u"-i"_s, frames, u"-vf"_s, filters, gif},
             nullptr, &seconds))
        return std::nullopt;
    return seconds;
}

std::optional<double> encodeWithOvalith(const QString& encoder, const QString& frames,
                                        const QString& gif, int quality) {
    double seconds = 0;
    if (!run(encoder,
             {u"--width"_s, QString::number(width), u"--fps"_s, QString::number(fps),
              u"--quality"_s, QString::number(quality), u"-o"_s, gif, frames},
             nullptr, &seconds))
        return std::nullopt;
    return seconds;
}

// The lower edge of an encoder's points: the ones no other point beats with fewer bytes and at
// least the same SSIM, by rising SSIM (and so rising bytes).
std::vector<Point> curveOf(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.ssim != b.ssim ? a.ssim > b.ssim : a.bytes < b.bytes;
    });
    std::vector<Point> curve;
    for (const Point& point : points) // from the highest SSIM down, keep each new low in bytes
        if (curve.empty() || point.bytes < curve.back().bytes)
            curve.push_back(point);
    std::reverse(curve.begin(), curve.end());
    return curve;
}

// The bytes an encoder needs for `ssim` on its curve: its smallest file below the curve's
// lowest SSIM, a straight line between the two points that bracket it, nothing above its
// highest SSIM.
std::optional<double> bytesAt(const std::vector<Point>& curve, double ssim) {
    if (curve.empty() || ssim > curve.back().ssim)
        return std::nullopt;
    if (ssim <= curve.front().ssim)
        return double(curve.front().bytes);
    for (size_t i = 1; i < curve.size(); ++i) {
        const Point& low = curve[i - 1];
        const Point& high = curve[i];
        if (ssim <= high.ssim)
            return low.bytes +
                   (ssim - low.ssim) / (high.ssim - low.ssim) * (high.bytes - low.bytes);
    }
    return std::nullopt;
}

// Takes a copy, so the caller's order is kept. The list must not be empty. For an even count it
// gives the upper of the two middle values: 1.0, 1.2, 1.4, 1.6 gives 1.4.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Linux keeps the load averages in this file; where it cannot be opened, a question mark is
// printed instead.
QByteArray loadAverage() {
    QFile file(u"/proc/loadavg"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// A terminal as a screen recording shows it, at twice the GIF's width and scaled down: a title
// bar that stays put over a screen full of output, to which new lines come a few at a time and
// push the older ones up.
Clip terminalRecording(const QTemporaryDir& folder) {
    const QStringList words =
        u"compiling linking src/gifenc/GifWriter.cpp build/bench ok warning 0x3fa2 [42/165] "
        "Building CXX object ovalith_gifenc.dir tests passed ms frames palette --quality 90 "
        "ninja: entering directory"_s.split(u' ');
    QRandomGenerator random(7);
    QStringList lines;
    for (int line = 0; line < 200; ++line) {
        QStringList picked;
        const int count = 2 + random.bounded(9);
        for (int i = 0; i < count; ++i)
            picked << words.at(random.bounded(words.size()));
        lines << u"$ "_s + picked.join(u' ');
    }
    const QString textPath = folder.filePath(u"terminal.txt"_s);
    QFile text(textPath);
    text.open(QIODevice::WriteOnly);
    text.write(lines.join(u'\n').toUtf8());
    text.close();
    // 30 px a line; from the first second on, three lines arrive every two frames.
    const QString graph =
        u"color=c=0x1e1e1e:s=960x540:r=%1,"
        "drawtext=textfile=%2:font=monospace:fontsize=22:fontcolor=0xd0d0d0:x=16:"
        "y='44-30*3*floor(max(0,t-1)*%1/2)':line_spacing=8,"
        "drawbox=x=0:y=0:w=960:h=36:color=0x3c3c3c:t=fill,"
        "drawtext=text='ovalith@build\\: ~/ovalith':font=sans:fontsize=18:fontcolor=white:x=20:"
        "y=9"_s.arg(fps)
            .arg(textPath);
    return {u"terminal recording"_s,
            {u"-f"_s, u"lavfi"_s, u"-i"_s, graph},
            u"scale=%1:-2:flags=lanczos"_s.arg(width)};
}

Clip photoPan(const QString& photo) {
    // A 960x540 window moving across the photo scaled to 1280 wide, then halved.
    return {u"pan over a photo"_s,
            {u"-loop"_s, u"1"_s, u"-framerate"_s, QString::number(fps), u"-i"_s, photo},
            u"scale=1280:-2,crop=960:540:x='min(320,t*100)':y='min(in_h-540,t*40)',"
            "scale=%1:-2:flags=lanczos"_s.arg(width)};
}

Clip fractalZoom() {
    return {
        u"fractal zoom"_s,
        {u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"mandelbrot=size=960x540:rate=%1:start_scale=2:end_scale=0.02:end_pts=%2"_s.arg(fps).arg(
             fps * 5)},
        u"scale=%1:-2:flags=lanczos"_s.arg(width)};
}

Clip noisyTestPattern() {
    return {u"test pattern with grain"_s,
            {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=%1x270:rate=%2"_s.arg(width).arg(fps)},
            u"noise=alls=14:allf=t+u"_s};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString photo =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString::fromLatin1(defaultPhoto);
    const QString encoder = QCoreApplication::applicationDirPath() + u"/ovalith-gifski"_s;
    if (!QFileInfo(encoder).isExecutable()) {
        std::fprintf(stderr, "no encoder at %s\n", qPrintable(encoder));
        return 1;
    }
    if (!QFileInfo(photo).isReadable()) {
        std::fprintf(stderr, "no photo at %s (apt-get install mate-backgrounds, or name one)\n",
                     qPrintable(photo));
        return 1;
    }
    QTemporaryDir folder;
    const Clip clips[] = {terminalRecording(folder), photoPan(photo), fractalZoom(),
                          noisyTestPattern()};

    std::printf("%d px wide, %d fps, %.1f s clips of PNG frames; load %s\n", width, fps, seconds,
                loadAverage().constData());
    int sizeGoalsMet = 0;
    int stepGoalsMet = 0;
    int timeGoalsMet = 0;
    for (const Clip& clip : clips) {
        const QString frames =
            folder.filePath(QString(clip.name).replace(u' ', u'_') + u".png.mkv"_s);
        if (!run(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s}
                                  << clip.inputs
                                  << QStringList{u"-vf"_s, clip.filters + u",fps=%1"_s.arg(fps),
                                                 u"-t"_s, QString::number(seconds), u"-c:v"_s,
                                                 u"png"_s, u"-pix_fmt"_s, u"rgb24"_s, frames}))
            return 1;

        std::vector<Point> ours;
        for (int quality : ourQualities) {
            const QString gif = frames + u".q%1.gif"_s.arg(quality);
            const auto took = encodeWithOvalith(encoder, frames, gif, quality);
            if (!took)
                return 1;
            ours.push_back({u"ovalith-gifski"_s, u"quality %1"_s.arg(quality),
                            QFileInfo(gif).size(), ssimOf(gif, frames), *took});
        }
        std::vector<Point> theirs;
        for (const char* dither : ditherSettings) {
            const QString ditherName = QString::fromLatin1(dither).section(u':', 0, 0);
            for (int colours : colourSettings) {
                const QString gif = frames + u".%1.%2.gif"_s.arg(ditherName).arg(colours);
                const auto took =
                    encodeWithFfmpeg(frames, gif, QString::fromLatin1(dither), colours);
                if (!took)
                    return 1;
                theirs.push_back({u"ffmpeg "_s + ditherName,
                                  u"%1, %2 colours"_s.arg(QString::fromLatin1(dither)).arg(colours),
                                  QFileInfo(gif).size(), ssimOf(gif, frames), *took});
            }
        }

        // Time at quality 90 against ffmpeg's default pipeline: interleaved, order alternating.
        std::vector<double> ourTimes;
        std::vector<double> theirTimes;
        const QString timedOurs = frames + u".timed.gif"_s;
        const QString timedTheirs = frames + u".timed-ffmpeg.gif"_s;
        for (int round = 0; round < rounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                const bool oursNow = (side == 0) == (round % 2 == 0);
                const auto took = oursNow
                                      ? encodeWithOvalith(encoder, frames, timedOurs, timedQuality)
                                      : encodeWithFfmpeg(frames, timedTheirs,
                                                         QString::fromLatin1(defaultDither), 256);
                if (!took)
                    return 1;
                (oursNow ? ourTimes : theirTimes).push_back(*took);
            }
        }

        std::printf("\n%s (load %s)\n", qPrintable(clip.name), loadAverage().constData());
        std::printf("  %-24s %-34s %10s %8s %8s\n", "encoder", "setting", "bytes", "SSIM",
                    "seconds");
        for (const auto* points : {&ours, &theirs})
            for (const Point& point : *points)
                std::printf("  %-24s %-34s %10lld %8.4f %8.2f\n", qPrintable(point.encoder),
                            qPrintable(point.setting), point.bytes, point.ssim, point.seconds);

        // The curves: ovalith-gifski's, ffmpeg's best over every setting, and each dither's.
        std::vector<std::pair<QString, std::vector<Point>>> curves;
        curves.push_back({u"ovalith-gifski"_s, curveOf(ours)});
        curves.push_back({u"ffmpeg best"_s, curveOf(theirs)});
        std::map<QString, std::vector<Point>> byDither;
        for (const Point& point : theirs)
            byDither[point.encoder].push_back(point);
        for (const char* dither : ditherSettings) {
            const QString name = u"ffmpeg "_s + QString::fromLatin1(dither).section(u':', 0, 0);
            curves.push_back({name.mid(7), curveOf(byDither[name])});
        }
        std::printf("\n  bytes at SSIM (\"-\": out of reach)\n  %6s", "SSIM");
        for (const auto& [name, curve] : curves)
            std::printf(" %16s", qPrintable(name));
        std::printf(" %8s\n", "ours/best");
        for (double ssim : tableSsims) {
            std::printf("  %6.2f", ssim);
            for (const auto& [name, curve] : curves) {
                const auto bytes = bytesAt(curve, ssim);
                if (bytes)
                    std::printf(" %16lld", qint64(*bytes));
                else
                    std::printf(" %16s", "-");
            }
            const auto ourBytes = bytesAt(curves[0].second, ssim);
            const auto bestBytes = bytesAt(curves[1].second, ssim);
            if (ourBytes && bestBytes)
                std::printf(" %8.2f\n", *ourBytes / *bestBytes);
            else
                std::printf(" %8s\n", "-");
        }

        // The size goal, at the table's SSIMs and at each of ffmpeg's own points.
        std::vector<double> checked(std::begin(tableSsims), std::end(tableSsims));
        for (const Point& point : curves[1].second)
            checked.push_back(point.ssim);
        double worst = 0;
        bool reached = true;
        for (double ssim : checked) {
            const auto bestBytes = bytesAt(curves[1].second, ssim);
            if (!bestBytes)
                continue;
            const auto ourBytes = bytesAt(curves[0].second, ssim);
            if (!ourBytes)
                reached = false;
            else
                worst = std::max(worst, *ourBytes / *bestBytes);
        }
        const bool sizeMet = reached && worst <= 1.0;
        std::printf("  highest SSIM: ovalith-gifski %.4f, ffmpeg %.4f; bytes against ffmpeg's "
                    "best at every SSIM it reaches: at most x%.3f%s: %s\n",
                    curves[0].second.back().ssim, curves[1].second.back().ssim, worst,
                    reached ? "" : " (not every SSIM reached)", sizeMet ? "ok" : "MISSED");

        // Quality steps, 100 down to 10: each a smaller file with a lower SSIM.
        bool stepsMet = true;
        for (size_t i = ours.size() - 1; i >= 2; --i)
            stepsMet =
                stepsMet && ours[i - 1].bytes < ours[i].bytes && ours[i - 1].ssim < ours[i].ssim;
        std::printf("  qualities 100 to 10 in steps of 10, sizes and SSIM falling: %s\n",
                    stepsMet ? "ok" : "MISSED");

        const double ourMedian = median(ourTimes);
        const double theirMedian = median(theirTimes);
        const bool quick = ourMedian <= 1.5 * theirMedian;
        std::printf("  time at quality %d: %.2f s against ffmpeg's default %.2f s (medians of %d, "
                    "interleaved): x%.2f %s\n",
                    timedQuality, ourMedian, theirMedian, rounds, ourMedian / theirMedian,
                    quick ? "ok" : "MISSED");
        sizeGoalsMet += sizeMet;
        stepGoalsMet += stepsMet;
        timeGoalsMet += quick;
    }
    std::printf("\nsize goal met on %d of 4 clips, quality steps on %d of 4, time on %d of 4; "
                "load %s\n",
                sizeGoalsMet, stepGoalsMet, timeGoalsMet, loadAverage().constData());
    return 0;
}
