// Target size: real photos and made clips and GIFs, each compressed once as usual and then to
// budgets at several fractions of that ordinary result, through the job pipeline in process.
// Per kind it prints the share of the budget the results use (median and worst), the encodes
// each search took and its time against the ordinary compression of the same file.
//
//   build/bench/bench_target_size_fit [FRACTION...] [-- PHOTO...]
//
// Fractions default to 0.8 0.5 0.25; photos default to the JPEG backgrounds of
// /usr/share/backgrounds/mate/nature when installed, otherwise two made pictures. The base of a
// fraction is the ordinary result, or the input when that is smaller (an input that fits is
// compressed as usual and says nothing about the search). Needs ffmpeg and pngquant on the
// PATH and ovalith-gifski beside this program or one folder up (the build tree).

#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// One file to compress. The kind groups the results in the closing table, and path is absolute
// because runOne turns it into a file URL.
struct Sample {
    QString kind; // "photo", "video", "gif"
    QString path;
};

// What one run through the queue gave. The numbers describe a result when ok is true; encodes
// stays 0 when no note of the job names a count.
struct Outcome {
    bool ok = false;
    qint64 bytes = 0;
    double seconds = 0;
    int encodes = 0;
    QString error;
};

// Makes the test media. It blocks with no time limit, and -y lets ffmpeg overwrite without asking.
// A tool that cannot start, or that ends with a non-zero code, gives false, so the caller can
// leave the sample out.
bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s} + arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Compresses one file through a fresh queue and waits for it. It needs a QCoreApplication, since
// it drives the event loop itself, and a scratch folder as outputFolder, since whatever lies there
// is deleted first. The next call with the same folder removes this result, so the size is read
// before returning.
Outcome runOne(const QString& input, const QString& outputFolder, TargetSize target) {
    OptionSet options;
    options.hasAudio = true;
    // The photos may lie in a system folder or among the user's own files, so results are sent to
    // the scratch folder.
    options.outputFolder = OutputFolder::custom;
    options.customOutputFolder = outputFolder;
    options.targetSize = target;
    QDir(outputFolder).removeRecursively();
    QDir().mkpath(outputFolder);
    JobQueue queue;
    // The list is held until the end of the function because the error, output path and notes are
    // read from the job after the run.
    const QList<JobPtr> jobs = JobFactory::makeJobs({QUrl::fromLocalFile(input)}, options);
    bool finished = false;
    // Connected before run(), so that a finish signalled during that call is not missed; the loop
    // below would then wait with nothing left to wake it.
    QObject::connect(&queue, &JobQueue::runFinished, &queue, [&] { finished = true; });
    QElapsedTimer timer;
    timer.start();
    queue.addJobs(jobs);
    queue.run();
    // Sleeps until events arrive, then looks at the flag again, so waiting does not take processor
    // time from the encoders being timed.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Outcome outcome;
    // The time covers queueing, running and the wait, but not clearing the folder or making the
    // job.
    outcome.seconds = timer.nsecsElapsed() / 1e9;
    const JobPtr& job = jobs.first();
    outcome.ok = !job->error();
    outcome.error = job->error().value_or(QString());
    outcome.bytes = QFileInfo(job->outputFileURL().toLocalFile()).size();
    // The count is taken from the wording of the job's notes: "after 6 encodes" gives 6, and
    // "after 1 encode" matches too. If that wording changes, the count silently becomes 0. With
    // several matching notes the last one counts.
    static const QRegularExpression encodes(u"after (\\d+) encodes?"_s);
    for (const QString& note : job->notes())
        if (const auto match = encodes.match(note); match.hasMatch())
            outcome.encodes = match.captured(1).toInt();
    return outcome;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, not their
// mean: of six values, the fourth smallest.
double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    // Preferences of our own: the user's store is never touched.
    QTemporaryDir home;
    // Set before the application object exists and before the preference writes below, so both see
    // the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    QCoreApplication app(argc, argv);

    QList<double> fractions;
    QStringList photos;
    bool inPhotos = false;
    // "0.6 0.3 -- a.jpg" gives two fractions and one photo. Photo paths are made absolute for the
    // file URL in runOne.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"--")
            inPhotos = true;
        else if (inPhotos)
            photos << QFileInfo(argument).absoluteFilePath();
        else
            fractions << argument.toDouble();
    }
    if (fractions.isEmpty())
        fractions = {0.8, 0.5, 0.25};

    const QString ffmpegPath = QStandardPaths::findExecutable(u"ffmpeg"_s);
    QString gifski = QCoreApplication::applicationDirPath() + u"/ovalith-gifski"_s;
    if (!QFileInfo::exists(gifski))
        gifski = QCoreApplication::applicationDirPath() + u"/../ovalith-gifski"_s;
    // Tests whichever gifski path was left by the fallback above.
    if (ffmpegPath.isEmpty() || !QFileInfo::exists(gifski)) {
        std::fprintf(stderr, "needs ffmpeg on the PATH and ovalith-gifski beside this program\n");
        return 1;
    }
    // These have to be in place before the first runOne below.
    prefs::runner::ffmpegPath.write(ffmpegPath);
    prefs::runner::gifskiPath.write(gifski);
    prefs::runner::pngquantPath.write(QStandardPaths::findExecutable(u"pngquant"_s));

    const QString media = home.filePath(u"media"_s);
    QDir().mkpath(media);
    if (photos.isEmpty()) {
        const QDir backgrounds(u"/usr/share/backgrounds/mate/nature"_s);
        for (const QFileInfo& file : backgrounds.entryInfoList({u"*.jpg"_s}, QDir::Files))
            photos << file.absoluteFilePath();
    }
    // Reached when no photo was named and the backgrounds folder is missing or holds no JPEG; a
    // single generated frame is then used.
    if (photos.isEmpty()) {
        const QString made = media + u"/mandelbrot.jpg"_s;
        ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"mandelbrot=size=1600x1200"_s, u"-frames:v"_s,
                u"1"_s, u"-q:v"_s, u"2"_s, made});
        photos << made;
    }
    QList<Sample> samples;
    for (const QString& photo : std::as_const(photos))
        samples.append({u"photo"_s, photo});
    const struct {
        const char16_t* name;
        const char16_t* source;
        const char16_t* seconds;
    } clips[] = {
        {u"testsrc-720p.mp4", u"testsrc2=size=1280x720:rate=30,noise=alls=12:allf=t", u"8"},
        {u"mandelbrot-480p.mp4", u"mandelbrot=size=854x480:rate=25", u"8"},
        {u"life-1080p.mp4", u"life=size=1920x1080:rate=30:mold=10:ratio=0.5", u"6"},
    };
    // The generated sources have no end of their own, so -t is what stops the encode. CRF 16 keeps
    // the clips at high quality, which leaves the later compression something to remove. A clip
    // that ffmpeg cannot make is left out.
    for (const auto& clip : clips) {
        const QString path = media + u'/' + QString::fromUtf16(clip.name);
        if (ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, QString::fromUtf16(clip.source), u"-f"_s,
                    u"lavfi"_s, u"-i"_s, u"sine=frequency=330"_s, u"-t"_s,
                    QString::fromUtf16(clip.seconds), u"-c:v"_s, u"libx264"_s, u"-crf"_s, u"16"_s,
                    u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"192k"_s, path}))
            samples.append({u"video"_s, path});
    }
    const struct {
        const char16_t* name;
        const char16_t* source;
    } gifs[] = {
        {u"testsrc.gif", u"testsrc2=size=320x240:rate=15"},
        {u"mandelbrot.gif", u"mandelbrot=size=400x300:rate=12"},
    };
    for (const auto& gif : gifs) {
        const QString path = media + u'/' + QString::fromUtf16(gif.name);
        if (ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, QString::fromUtf16(gif.source), u"-t"_s, u"3"_s,
                    path}))
            samples.append({u"gif"_s, path});
    }

    // The three lists grow together, one entry per successful budgeted run, so runs equals the
    // length of a list plus failures.
    struct Figures {
        QList<double> shares, encodes, ratios;
        int failures = 0;
        int runs = 0;
    };
    std::map<QString, Figures> byKind;
    const QString out = home.filePath(u"out"_s);
    std::printf("%-6s %-22s %9s %9s %9s %7s %7s %7s\n", "kind", "file", "base", "budget", "result",
                "share", "encodes", "time");
    for (const Sample& sample : samples) {
        // The run without a target comes first, since both the budgets and the time ratios are
        // measured against it. If it fails, the file adds nothing to the totals.
        const Outcome ordinary = runOne(sample.path, out, TargetSize());
        if (!ordinary.ok) {
            std::printf("%-6s %-22s ordinary compression failed: %s\n", qPrintable(sample.kind),
                        qPrintable(QFileInfo(sample.path).fileName()), qPrintable(ordinary.error));
            continue;
        }
        const qint64 base = std::min(ordinary.bytes, QFileInfo(sample.path).size());
        for (double fraction : std::as_const(fractions)) {
            // The fraction of a byte is cut off: a base of 1001 bytes at 0.5 gives a budget of
            // 500.
            const qint64 budget = qint64(base * fraction);
            const Outcome fitted = runOne(sample.path, out, TargetSize::ofBytes(budget));
            Figures& figures = byKind[sample.kind];
            ++figures.runs;
            // The lower bound keeps the division defined. 12 s against an ordinary 3 s is a ratio
            // of 4.
            const double ratio = fitted.seconds / std::max(1e-6, ordinary.seconds);
            if (!fitted.ok) {
                ++figures.failures;
                std::printf("%-6s %-22s %9lld %9lld   failed: %s\n", qPrintable(sample.kind),
                            qPrintable(QFileInfo(sample.path).fileName()), (long long)base,
                            (long long)budget, qPrintable(fitted.error));
                continue;
            }
            // 240000 bytes from a budget of 250000 is a share of 0.96, printed as 96.0%; a value
            // above 1 means the result exceeded its budget.
            const double share = double(fitted.bytes) / double(budget);
            figures.shares << share;
            figures.encodes << fitted.encodes;
            figures.ratios << ratio;
            std::printf("%-6s %-22s %9lld %9lld %9lld %6.1f%% %7d %6.1fx\n",
                        qPrintable(sample.kind), qPrintable(QFileInfo(sample.path).fileName()),
                        (long long)base, (long long)budget, (long long)fitted.bytes, share * 100,
                        fitted.encodes, ratio);
        }
    }
    std::printf("\nper kind: share of the budget used (median, worst), encodes (median, most), "
                "time against one ordinary compression (median, most)\n");
    // The map is sorted by key, so the order is gif, photo, video, whatever the order of the
    // samples.
    for (const auto& [kind, f] : byKind) {
        // Worst is the smallest share, the run that left the most budget unused. For encodes and
        // time the largest value is shown instead. An empty list, when no budgeted run of the kind
        // succeeded, prints 0.
        const double worst =
            f.shares.isEmpty() ? 0 : *std::min_element(f.shares.cbegin(), f.shares.cend());
        const double most =
            f.encodes.isEmpty() ? 0 : *std::max_element(f.encodes.cbegin(), f.encodes.cend());
        const double slowest =
            f.ratios.isEmpty() ? 0 : *std::max_element(f.ratios.cbegin(), f.ratios.cend());
        std::printf("%-6s runs %2d, failed %d: share %.1f%% / %.1f%%, encodes %.0f / %.0f, "
                    "time %.1fx / %.1fx\n",
                    qPrintable(kind), f.runs, f.failures, median(f.shares) * 100, worst * 100,
                    median(f.encodes), most, median(f.ratios), slowest);
    }
    return 0;
}
