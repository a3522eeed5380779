// The in-process media probe against an ffprobe child asked for the same facts, over 200 files.
// Goal: the probe at least 10 times faster.
//
//   build/bench/bench_video_probe [FILES]   (FILES defaults to 200)

#include "codecs/MediaProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs one ffmpeg command to its end. A failed start, a run over 120000 ms, a crash or a non-zero
// exit code all give false. `-nostdin` and `-y` keep ffmpeg from waiting for an answer at the
// terminal.
bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(u"ffmpeg"_s,
                  QStringList{u"-nostdin"_s, u"-v"_s, u"error"_s, u"-y"_s} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Builds the input half of a command: video is input 0 and the tones follow as inputs 1 and up, at
// 440 Hz, 660 Hz and so on. The caller appends codec options and then the output path.
QStringList source(const QString& size, int audioTracks) {
    QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=%1:rate=30"_s.arg(size)};
    for (int i = 0; i < audioTracks; ++i)
        arguments << u"-f"_s << u"lavfi"_s << u"-i"_s << u"sine=frequency=%1"_s.arg(440 + 220 * i);
    // Without explicit maps ffmpeg would pick a single audio stream, and the file with two tracks
    // would lose one. For two tracks this gives `0:v`, `1:a` and `2:a`.
    arguments << u"-map"_s << u"0:v"_s;
    for (int i = 0; i < audioTracks; ++i)
        arguments << u"-map"_s << u"%1:a"_s.arg(i + 1);
    // The lavfi sources have no end of their own, so the two-second limit is what stops the
    // encode.
    return arguments << u"-t"_s << u"2"_s;
}

// A handful of kinds of file, as a user's folder would hold them.
QStringList makeSamples(const QDir& folder) {
    const QStringList x264{u"-c:v"_s,      u"libx264"_s,  u"-preset"_s,
                           u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s};
    struct Sample {
        const char* name;
        QStringList arguments;
    };
    // The last sample spells out its own input, because it needs an alpha channel in both the
    // source and the pixel format.
    const Sample samples[] = {
        {"phone.mp4", source(u"1280x720"_s, 1) + x264},
        {"portrait.mov", source(u"720x1280"_s, 1) + x264},
        {"two tracks.mkv", source(u"640x360"_s, 2) + x264},
        {"silent.mp4", source(u"1920x1080"_s, 0) + x264},
        {"clip.webm",
         source(u"640x360"_s, 1) + QStringList{u"-c:v"_s, u"libvpx-vp9"_s, u"-deadline"_s,
                                               u"realtime"_s, u"-cpu-used"_s, u"8"_s}},
        {"alpha.mov",
         QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x240:rate=30:alpha=128"_s,
                     u"-t"_s, u"2"_s, u"-c:v"_s, u"qtrle"_s, u"-pix_fmt"_s, u"argb"_s}},
    };
    QStringList paths;
    for (const Sample& sample : samples) {
        const QString path = folder.filePath(QString::fromLatin1(sample.name));
        // One failed sample empties the whole result, which main takes as the signal to stop.
        if (!ffmpeg(sample.arguments + QStringList{path})) {
            std::fprintf(stderr, "could not make %s\n", sample.name);
            return {};
        }
        paths << path;
    }
    return paths;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and becomes 1, so the per-file divisions below never
    // divide by zero.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const QString ffprobe = QStandardPaths::findExecutable(u"ffprobe"_s);
    if (ffprobe.isEmpty()) {
        std::fprintf(stderr, "ffprobe is needed on the PATH\n");
        return 1;
    }
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QStringList samples = makeSamples(folder);
    if (samples.isEmpty())
        return 1;
    QStringList files;
    // Deals the kinds out in turn. With 200 files and 6 kinds, the first two kinds get 34 copies
    // and the others 33.
    for (int i = 0; i < count; ++i) {
        const QString& sample = samples.at(i % samples.size());
        // The index keeps copies of one kind apart, and the sample's name at the end keeps the
        // extension.
        const QString copy = folder.filePath(u"file %1 "_s.arg(i) + QFileInfo(sample).fileName());
        QFile::copy(sample, copy);
        files << copy;
    }

    // Warm the page cache and the libraries once so both sides read from memory.
    for (const QString& file : std::as_const(files))
        MediaProbe::probe(file);

    QElapsedTimer timer;
    timer.start();
    // Both sides count files with video, so the printed totals show whether they agree on the
    // answers being timed.
    int withVideo = 0;
    for (const QString& file : std::as_const(files))
        withVideo += MediaProbe::probe(file).hasVideo() ? 1 : 0;
    const double inProcess = timer.nsecsElapsed() / 1e9;

    timer.restart();
    int childAnswers = 0;
    for (const QString& file : std::as_const(files)) {
        // A new process per file puts the cost of starting ffprobe inside the measured time.
        QProcess process;
        process.start(ffprobe, {u"-v"_s, u"error"_s, u"-show_entries"_s,
                                u"stream=codec_type,codec_name,width,height,avg_frame_rate,"
                                u"r_frame_rate,pix_fmt:stream_tags=alpha_mode:format=duration"_s,
                                u"-of"_s, u"json"_s, file});
        process.waitForFinished(-1);
        // The JSON has a width only for streams with a picture, so finding the key stands for "has
        // video".
        childAnswers += process.readAllStandardOutput().contains("\"width\"") ? 1 : 0;
    }
    const double child = timer.nsecsElapsed() / 1e9;

    std::printf("files: %d (%lld kinds), with video: probe %d, ffprobe %d\n", count,
                static_cast<long long>(samples.size()), withVideo, childAnswers);
    std::printf("in-process probe: %.3f s (%.2f ms per file)\n", inProcess,
                inProcess * 1000 / count);
    std::printf("ffprobe child:    %.3f s (%.2f ms per file)\n", child, child * 1000 / count);
    // For example, 8 s for the children against 0.4 s in process prints 20.0x. The goal is only
    // printed: the exit code is 0 either way.
    std::printf("ratio: %.1fx faster (goal: at least 10x)\n", child / inProcess);
    return 0;
}
