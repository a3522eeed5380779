// The size-SSIM curves of ovalith-gifski (over its quality range) and of ffmpeg's own two-pass
// GIF pipeline (palettegen, then paletteuse, over its dither and colour settings), at the same
// width and frame rate, on four clips made here with ffmpeg: a test pattern, a fractal zoom,
// gradients with grain, and a screen recording (a page of text that scrolls under a fixed
// toolbar). Each point is the file size and the SSIM against the source frames scaled the same
// way (ffmpeg's ssim filter, all planes).
//
// Goals, per clip: at every ffmpeg point, ovalith-gifski reaches the same SSIM with fewer
// bytes (its curve is interpolated between neighbouring qualities); and ovalith-gifski at
// quality 90 takes at most 1.5 times ffmpeg's default pipeline (median of interleaved runs).
//
//   bench_gif_encoder_size_ssim [seconds per clip, default 3] [timing rounds, default 3]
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
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Encodes each clip at a range of settings with both encoders, which gives two lists of size and
// SSIM points, then asks bytesAt what ovalith-gifski would need to match each ffmpeg point. Speed
// is judged apart from that, on repeated runs at one setting per encoder. The encoding helpers
// return the wall time, or nothing on failure, which ends the benchmark with status 1. A failed
// SSIM measurement counts as 0 instead. Load averages are printed along the way because the times
// depend on what else the machine is doing.
constexpr int width = 480;
constexpr int fps = 15;
// Kept in rising order: bytesAt draws its lines between entries that stand next to each other
// here.
constexpr int ourQualities[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr int timedQuality = 90;
// Each text is put after "dither=" in the paletteuse options, so an entry can carry a further
// option after a colon, as the bayer one does. Four of these with two colour counts make eight
// ffmpeg points per clip.
const char* const ditherSettings[] = {"none", "bayer:bayer_scale=3", "floyd_steinberg",
                                      "sierra2_4a"};
constexpr int colourSettings[] = {256, 64};
const char* const defaultDither = "sierra2_4a"; // paletteuse's own default

struct Clip {
    QString name;
    QString source; // an ffmpeg lavfi graph
    QString crf;
};

// One encoder setting measured on one clip. The seconds come from a single run and are just shown
// in the table; the time goal uses the separate timed rounds.
struct Point {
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

// Scores a GIF against its source clip. The clip is brought to the GIF's frame rate and width and
// both to planar RGB, because the ssim filter needs frames of equal size and format. Gives 0 when
// ffmpeg fails or the score is not found.
double ssimOf(const QString& gif, const QString& clip) {
    const QString graph = u"[0:v]fps=%1,format=gbrp[a];[1:v]fps=%1,scale=%2:-1:flags=lanczos,"
                          "format=gbrp[b];[a][b]ssim"_s.arg(fps)
                              .arg(width);
    // The score is read from ffmpeg's log, where it appears at info level, so this call does not
    // lower the log level as the encoding calls do.
    QByteArray log;
    if (!run(u"ffmpeg"_s,
             {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, gif, u"-i"_s, clip, u"-lavfi"_s, graph,
              u"-f"_s, u"null"_s, u"-"_s},
             &log))
        return 0;
    const auto match = QRegularExpression(u"All:([0-9.]+)"_s).match(QString::fromUtf8(log));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// Palette making and palette use run in one ffmpeg process, so the returned seconds cover both
// passes as well as decoding and scaling.
std::optional<double> encodeWithFfmpeg(const QString& source, const QString& gif,
                                       const QString& dither, int colours) {
    // The second copy from split waits until palettegen has read the whole clip and given out its
    // palette.
    const QString filters = u"fps=%1,scale=%2:-1:flags=lanczos,split[a][b];"
                            "[a]palettegen=max_colors=%3[p];[b][p]paletteuse=dither=%4"_s.arg(fps)
                                .arg(width)
                                .arg(colours)
                                .arg(dither);
    double seconds = 0;
    if (!run(u"ffmpeg"_s,
             {u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s, u"-i"_s, source, u"-vf"_s, filters, gif},
             nullptr, &seconds))
        return std::nullopt;
    return seconds;
}

std::optional<double> encodeWithOvalith(const QString& encoder, const QString& source,
                                        const QString& gif, int quality) {
    double seconds = 0;
    if (!run(encoder,
             {u"--width"_s, QString::number(width), u"--fps"_s, QString::number(fps),
              u"--quality"_s, QString::number(quality), u"-o"_s, gif, source},
             nullptr, &seconds))
        return std::nullopt;
    return seconds;
}

// The bytes ovalith-gifski needs for `ssim`: the smallest of its points that reach it, or the
// straight line between two neighbouring qualities that bracket it. Nothing when no quality
// reaches it.
std::optional<double> bytesAt(const std::vector<Point>& ours, double ssim) {
    // Example: with points of 100000 bytes at 0.90 and 140000 at 0.94, a target of 0.92 is offered
    // 140000 by the second point and 120000 by the line between them; the smaller, 120000, is the
    // result.
    std::optional<double> best;
    auto take = [&](double bytes) {
        best = best ? std::min(*best, bytes) : bytes;
    };
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].ssim >= ssim)
            take(double(ours[i].bytes));
        if (i + 1 < ours.size()) {
            // A higher quality does not have to score a higher SSIM, so each pair is ordered by
            // SSIM and not by its place in the list.
            const Point& low = ours[i].ssim <= ours[i + 1].ssim ? ours[i] : ours[i + 1];
            const Point& high = ours[i].ssim <= ours[i + 1].ssim ? ours[i + 1] : ours[i];
            // The strict comparison on the low side means high.ssim is above low.ssim here, so the
            // division below cannot be by zero. A target equal to the low point is already covered
            // by that point itself.
            if (low.ssim < ssim && ssim <= high.ssim)
                take(low.bytes +
                     (ssim - low.ssim) / (high.ssim - low.ssim) * double(high.bytes - low.bytes));
        }
    }
    return best;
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

// A page of text as a screen recording shows it: it sits still, scrolls down at a reading
// pace, and sits still again, under a toolbar that stays put.
Clip screenRecording(const QTemporaryDir& folder) {
    const QStringList words =
        u"the compressor keeps every file on this machine and makes smaller copies of videos "
        "images and animated pictures while the user works on other things in another window"_s
            .split(u' ');
    // The fixed seed gives the same page on every run, so results from different runs can be
    // compared.
    QRandomGenerator random(7);
    QStringList lines;
    for (int line = 0; line < 70; ++line) {
        QStringList picked;
        // bounded(7) gives 0 to 6, so a line has 4 to 10 words.
        const int count = 4 + random.bounded(7);
        for (int i = 0; i < count; ++i)
            picked << words.at(random.bounded(words.size()));
        lines << picked.join(u' ');
    }
    // drawtext reads the page from a file, which spares the words and line breaks from being
    // escaped in the filter graph. The file lives in the temporary folder, which must still exist
    // when ffmpeg renders the clip.
    const QString textPath = folder.filePath(u"page.txt"_s);
    QFile text(textPath);
    text.open(QIODevice::WriteOnly);
    text.write(lines.join(u'\n').toUtf8());
    // Closing writes out what is still buffered, so ffmpeg later finds the whole page.
    text.close();
    // The page is drawn 1900 pixels high and then cropped to a moving window of 360. Its top stays
    // at 0 until 0.6 s, moves at 450 pixels a second (450 at 1.6 s) and stops at 1540 = 1900 - 360
    // after about 4 s. The toolbar is drawn after the crop, so it does not move with the page. The
    // quotes keep the commas inside min() from being read as filter separators.
    const QString graph =
        u"color=c=white:s=640x1900:r=30,"
        "drawtext=textfile=%1:fontsize=20:fontcolor=0x202020:x=40:y=70:line_spacing=8,"
        "drawbox=x=380:y=420:w=220:h=140:color=0xd8e4f0:t=fill,"
        "drawbox=x=40:y=1000:w=300:h=170:color=0xe6e6e6:t=fill,"
        "crop=640:360:0:'min(1540,max(0,(t-0.6)*450))',"
        "drawbox=x=0:y=0:w=640:h=40:color=0x3a5fa0:t=fill,"
        "drawtext=text='Ovalith - Release notes':fontsize=18:fontcolor=white:x=16:y=11"_s.arg(
            textPath);
    return {u"screen recording"_s, graph, u"18"_s};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    // At least one round, because median needs a value from each encoder.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString encoder = QCoreApplication::applicationDirPath() + u"/ovalith-gifski"_s;
    if (!QFileInfo(encoder).isExecutable()) {
        std::fprintf(stderr, "no encoder at %s\n", qPrintable(encoder));
        return 1;
    }
    QTemporaryDir folder;
    // Building this list already writes the text page for the last clip, so the temporary folder
    // has to come first.
    const Clip clips[] = {
        {u"test pattern"_s, u"testsrc2=size=640x360:rate=30"_s, u"18"_s},
        {u"fractal zoom"_s, u"mandelbrot=size=640x360:rate=30:end_scale=0.05"_s, u"18"_s},
        {u"gradients with grain"_s,
         u"gradients=size=640x360:rate=30:speed=0.02:n=4,noise=alls=8:allf=t"_s, u"23"_s},
        screenRecording(folder),
    };

    std::printf("%d px wide, %d fps, %.1f s clips of 640x360 at 30 fps (H.264); load %s\n", width,
                fps, seconds, loadAverage().constData());
    int sizeGoalsMet = 0;
    int timeGoalsMet = 0;
    for (const Clip& clip : clips) {
        // replace changes the string in place, so it works on a copy of the clip's name.
        const QString source = folder.filePath(QString(clip.name).replace(u' ', u'_') + u".mp4"_s);
        if (!run(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  clip.source, u"-t"_s, QString::number(seconds), u"-c:v"_s, u"libx264"_s,
                  u"-crf"_s, clip.crf, u"-pix_fmt"_s, u"yuv420p"_s, source}))
            return 1;

        std::vector<Point> ours;
        std::vector<double> ourTimes;
        for (int quality : ourQualities) {
            const QString gif = source + u".q%1.gif"_s.arg(quality);
            const auto took = encodeWithOvalith(encoder, source, gif, quality);
            if (!took)
                return 1;
            // Size and SSIM are read from the same file that was just timed, so the three figures
            // belong to one encoding.
            ours.push_back(
                {u"quality %1"_s.arg(quality), QFileInfo(gif).size(), ssimOf(gif, source), *took});
        }
        std::vector<Point> theirs;
        std::vector<double> theirTimes;
        for (const char* dither : ditherSettings) {
            for (int colours : colourSettings) {
                // Just the part before the colon goes into the name: "bayer:bayer_scale=3" with 64
                // colours ends in ".bayer.64.gif". Two dither settings that differ after the colon
                // alone would share a file.
                const QString gif =
                    source + u".%1.%2.gif"_s.arg(QString::fromLatin1(dither).section(u':', 0, 0))
                                 .arg(colours);
                const auto took =
                    encodeWithFfmpeg(source, gif, QString::fromLatin1(dither), colours);
                if (!took)
                    return 1;
                theirs.push_back({u"%1, %2 colours"_s.arg(QString::fromLatin1(dither)).arg(colours),
                                  QFileInfo(gif).size(), ssimOf(gif, source), *took});
            }
        }

        // Time at quality 90 against ffmpeg's default pipeline: interleaved, order alternating.
        const QString timedOurs = source + u".timed.gif"_s;
        // The timed files are separate from the measured ones and are written again each round.
        const QString timedTheirs = source + u".timed-ffmpeg.gif"_s;
        for (int round = 0; round < rounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                // Round 0 runs ovalith-gifski first, round 1 ffmpeg first, round 2 ovalith-gifski
                // again. Alternating keeps a drift in machine load, or an advantage of going
                // second, from falling on one encoder alone. Both end up with one time per round.
                const bool oursNow = (side == 0) == (round % 2 == 0);
                const auto took = oursNow
                                      ? encodeWithOvalith(encoder, source, timedOurs, timedQuality)
                                      : encodeWithFfmpeg(source, timedTheirs,
                                                         QString::fromLatin1(defaultDither), 256);
                if (!took)
                    return 1;
                (oursNow ? ourTimes : theirTimes).push_back(*took);
            }
        }

        std::printf("\n%s (load %s)\n", qPrintable(clip.name), loadAverage().constData());
        std::printf("  %-16s %-34s %10s %8s %8s\n", "encoder", "setting", "bytes", "SSIM",
                    "seconds");
        for (const Point& point : ours)
            std::printf("  %-16s %-34s %10lld %8.4f %8.2f\n", "ovalith-gifski",
                        qPrintable(point.setting), point.bytes, point.ssim, point.seconds);
        bool everyPoint = true;
        for (const Point& point : theirs) {
            // Nothing comes back when no quality reaches this SSIM; the point then counts as
            // missed, and one missed point fails the size goal for the clip.
            const std::optional<double> needed = bytesAt(ours, point.ssim);
            // Equal size is not enough.
            const bool fewer = needed && *needed < double(point.bytes);
            everyPoint = everyPoint && fewer;
            // 80000 bytes needed against 100000 shows as -20.0%. An interpolated size is cut to
            // whole bytes for printing, after the comparison has used the full value.
            const QString verdict =
                needed ? u"ovalith-gifski %1 bytes (%2%) %3"_s.arg(qint64(*needed))
                             .arg(100.0 * (*needed - point.bytes) / point.bytes, 0, 'f', 1)
                             .arg(fewer ? u"ok"_s : u"MISSED"_s)
                       : u"SSIM out of ovalith-gifski's reach: MISSED"_s;
            std::printf("  %-16s %-34s %10lld %8.4f %8.2f  %s\n", "ffmpeg",
                        qPrintable(point.setting), point.bytes, point.ssim, point.seconds,
                        qPrintable(verdict));
        }
        const double ourMedian = median(ourTimes);
        const double theirMedian = median(theirTimes);
        // A median of 3.0 s against 2.0 s is x1.50 and still passes.
        const bool quick = ourMedian <= 1.5 * theirMedian;
        std::printf("  fewer bytes at every ffmpeg point: %s\n", everyPoint ? "ok" : "MISSED");
        std::printf("  time at quality %d: %.2f s against ffmpeg's default %.2f s (medians of %d, "
                    "interleaved): x%.2f %s\n",
                    timedQuality, ourMedian, theirMedian, rounds, ourMedian / theirMedian,
                    quick ? "ok" : "MISSED");
        sizeGoalsMet += everyPoint;
        timeGoalsMet += quick;
    }
    // Both counts of 4 are written out and have to follow the clip list when it changes.
    std::printf("\nsize goal met on %d of 4 clips, time goal on %d of 4; load %s\n", sizeGoalsMet,
                timeGoalsMet, loadAverage().constData());
    // Missed goals do not change the exit status, so a script has to read the printed verdicts.
    return 0;
}
