// Runner overhead: 30 short clips through `ovalith compress` against the very same ffmpeg
// argument lists run one after another from a shell. Goal: a wall-time ratio of at most 1.05.
//
//   build/bench/bench_video_runner [CLIPS] [ROUNDS]   (defaults 30 and 3; medians are shown)

#include "codecs/MediaProbe.h"
#include "commands/VideoCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps the text in single quotes, where the shell expands nothing. A quote inside closes the
// string, adds an escaped quote and opens it again: `a'b` becomes `'a'\''b'`.
QString shellQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

// Sorts its own copy, so the caller's order stays. Three values give the middle one, four give the
// third smallest. The list must not be empty, which main ensures by running at least one round.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs a program to its end; the wall time in seconds, or a negative value when it failed.
double timed(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment, QByteArray* output = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // With input and errors on the null device, the child cannot wait for the terminal or mix its
    // messages into the benchmark's own.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // Started before the process, so launching it counts towards the time.
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    QByteArray collected;
    // The wait returns when output arrives or the process ends. The read after the loop picks up
    // anything still buffered at the end.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        collected += process.readAllStandardOutput();
    }
    collected += process.readAllStandardOutput();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Filled in even when the exit code is not zero, so the caller can show what a failed run
    // printed. It stays untouched if the program never started.
    if (output)
        *output = collected;
    return process.exitCode() == 0 ? seconds : -1;
}

// Compares paths as text, so `keep` must hold absolute paths spelled as this folder spells them.
// An empty list removes all the files listed; subfolders stay.
void removeAllBut(const QDir& folder, const QStringList& keep) {
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        if (!keep.contains(file.absoluteFilePath()))
            QFile::remove(file.absoluteFilePath());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int clips = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    // Looks beside this program first, then one folder up, which suits a benchmark built into a
    // subfolder of the build.
    QString ovalith = QCoreApplication::applicationDirPath() + u"/ovalith"_s;
    if (!QFileInfo::exists(ovalith))
        ovalith = QCoreApplication::applicationDirPath() + u"/../ovalith"_s;
    if (ffmpeg.isEmpty() || !QFileInfo::exists(ovalith)) {
        std::fprintf(stderr, "needs ffmpeg on the PATH and the ovalith program beside this one\n");
        return 1;
    }

    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const char* sub : {"home", "config", "data", "clips", "shell"})
        root.mkpath(QString::fromLatin1(sub));
    const QDir clipFolder(root.filePath(u"clips"_s));
    const QDir shellFolder(root.filePath(u"shell"_s));

    // One second of 320x240 with sound, stored generously so a "Good" encode comes out smaller
    // and no job is retried.
    const QString first = clipFolder.filePath(u"clip 0.mp4"_s);
    QProcess maker;
    maker.start(ffmpeg,
                {u"-nostdin"_s, u"-v"_s,        u"error"_s, u"-y"_s,
                 u"-f"_s,       u"lavfi"_s,     u"-i"_s,    u"testsrc2=size=320x240:rate=30"_s,
                 u"-f"_s,       u"lavfi"_s,     u"-i"_s,    u"sine"_s,
                 u"-t"_s,       u"1"_s,         u"-c:v"_s,  u"libx264"_s,
                 u"-preset"_s,  u"ultrafast"_s, u"-crf"_s,  u"8"_s,
                 u"-pix_fmt"_s, u"yuv420p"_s,   first});
    if (!maker.waitForFinished(-1) || maker.exitCode() != 0) {
        std::fprintf(stderr, "could not make the clips\n");
        return 1;
    }
    QStringList inputs{first};
    // The other clips are copies of the first, so the encodes all get equal work.
    for (int i = 1; i < clips; ++i) {
        inputs << clipFolder.filePath(u"clip %1.mp4"_s.arg(i));
        QFile::copy(first, inputs.last());
    }

    // The argument lists ovalith builds for these clips with the options given to it below.
    VideoOutput options;
    options.videoQuality = VideoQuality::Kind::good;
    options.hasAudio = true;
    const VideoCommand::Settings settings{ffmpeg, false, Codec::libx264, TargetVideoFPS::same};
    // `set -e` ends the script at the first failed encode, so `timed` sees a non-zero exit code
    // and reports the round as failed.
    QString script = u"set -e\n"_s;
    for (const QString& input : std::as_const(inputs)) {
        const QString output = shellFolder.filePath(QFileInfo(input).fileName());
        QStringList words{shellQuoted(ffmpeg)};
        // Probing happens while the script is written, so it adds nothing to the shell's measured
        // time.
        for (const QString& argument :
             VideoCommand::arguments(input, output, options, MediaProbe::probe(input), settings))
            words << shellQuoted(argument);
        script += words.join(u' ') + u" </dev/null 2>/dev/null\n"_s;
    }
    const QString scriptPath = root.filePath(u"encode.sh"_s);
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::WriteOnly))
        return 1;
    scriptFile.write(script.toUtf8());
    // Closing writes out buffered text before the shell reads the script.
    scriptFile.close();

    // Both runs get this environment. The home, config and data folders lie in the temporary
    // folder, which keeps the user's own settings out of the measurement.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, root.filePath(u"home"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, root.filePath(u"data"_s));
    const QStringList ovalithArguments =
        QStringList{u"compress"_s, u"--set"_s, u"ffmpegPath="_s + ffmpeg, u"--set"_s,
                    u"videoQuality=Good"_s} +
        inputs;

    QList<double> shellTimes, ovalithTimes;
    for (int round = 0; round < rounds; ++round) {
        // Each side starts a round without results from the round before. The clips folder keeps
        // its inputs, since only other files are removed there.
        removeAllBut(shellFolder, {});
        const double shell = timed(u"/bin/sh"_s, {scriptPath}, environment);
        removeAllBut(clipFolder, inputs);
        QByteArray printed;
        const double ours = timed(ovalith, ovalithArguments, environment, &printed);
        // Counts a marker in the printed text that must appear once per clip. If ovalith's wording
        // changes, this has to follow, or the rounds are reported as failed.
        const int encodes = int(printed.count("\xF0\x9F\x98\x82 "));
        // One bad round ends the benchmark without medians, because a run that skipped or failed
        // clips would look faster than it is.
        if (shell < 0 || ours < 0 || encodes != clips) {
            std::fprintf(stderr, "round %d failed (shell %.2f, ovalith %.2f, %d encodes)\n%s\n",
                         round + 1, shell, ours, encodes, printed.constData());
            return 1;
        }
        std::printf("round %d: shell %.3f s, ovalith compress %.3f s\n", round + 1, shell, ours);
        shellTimes << shell;
        ovalithTimes << ours;
    }
    // The two medians are taken separately and may come from different rounds.
    const double shell = median(shellTimes);
    const double ours = median(ovalithTimes);
    std::printf("clips: %d, rounds: %d (medians)\n", clips, rounds);
    std::printf("ffmpeg from a shell: %.3f s\n", shell);
    std::printf("ovalith compress:    %.3f s\n", ours);
    // For example, 6.3 s against 6.0 s prints 1.050, just at the goal.
    std::printf("ratio: %.3f (goal: at most 1.05)\n", ours / shell);
    return 0;
}
