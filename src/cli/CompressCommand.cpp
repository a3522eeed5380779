/*
 * Turns the raw arguments of one `compress` call into jobs, runs them and reports the outcome as
 * text or JSON with an exit status. parse() keeps what steers the run in Arguments and writes the
 * options for the results straight into PreferenceOverrides, so jobOptions() has to come after it
 * to see them. run() sorts the inputs, makes the jobs, gives them to the JobQueue and waits in an
 * event loop until the queue reports the end. Jobs that finish are noted in a set; the closing
 * pass compares it with the job list to find those that were stopped. A dry run leaves before
 * anything is queued.
 */
#include "cli/CompressCommand.h"

#include "cli/CompressOptions.h"
#include "cli/DryRun.h"
#include "cli/InputList.h"
#include "cli/InterruptWatcher.h"
#include "cli/JobJson.h"
#include "cli/JobResultLine.h"
#include "cli/PreferenceOverrides.h"
#include "cli/ProgressView.h"
#include "codecs/MediaProbe.h"
#include "commands/Diagnostics.h"
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "engine/UniqueInputs.h"
#include "history/ByteCountText.h"
#include "model/ControlCharacters.h"
#include "model/FileType.h"
#include "model/PathNames.h"
#include "settings/OptionSources.h"
#include "settings/Preferences.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace CompressCommand {

// The middle part comes from the option table through CompressOptions::helpText(); the options
// typed out here are the ones parse() handles by itself. Their descriptions start at column 27 to
// line up with the generated part, so a change of that column has to be made here too. The limits
// and defaults in the text (10 to 50, 30, 16) are plain words and have to be changed together with
// the code.
QString help() {
    return QCoreApplication::translate("CompressCommand",
                                       R"(Usage: ovalith compress [options] PATH...

Compresses videos, images and GIFs with the options of the main window. Folders are expanded
one level; files that are not a supported video, image or GIF are skipped and listed. Results
are written next to the inputs (or into -o DIR) under the input's name plus --name-format.
Every option below applies to this run only; the stored preferences are never changed. Values
are accepted by name or label in any letter case, or by a beginning that names only one.

Options for the results:
)") + CompressOptions::helpText() +
           QCoreApplication::translate(
               "CompressCommand",
               R"(      --fps N              Frame rate of videos made into GIFs (10 to 50, default 30).
      --preserve-transparency
                           Keep the alpha channel of videos that have one.
      --set KEY=VALUE      Use VALUE for the preference KEY in this run only (repeatable), with
                           the preference store's names and raw values, for example
                           --set videoQuality=Good --set outputImageFormat=webp. Options apply
                           in the order given; a later one wins.

Options for the run:
  -n, --dry-run            Show the jobs that would run (result names, routes and tool command
                           lines) without writing anything, creating a folder or starting a tool.
      --json               Print one JSON object per line on standard output: one per job as it
                           finishes ("type": "job") and a "summary" at the end (with --dry-run:
                           "plan" objects, then the summary). Progress and messages go to
                           standard error.
  -j, --jobs N             Run up to N jobs at once (1 runs them one after another; at most 16).
                           0, the default, takes as many as the cores Ovalith may use. Pictures
                           and GIFs go side by side; a video, which uses every core already,
                           runs with nothing beside it.
  -v, --verbose            Also print each ffmpeg command line on standard error.
  -h, --help               Show this help.

Progress is shown on the terminal: on standard output, or on standard error when standard output
is redirected.

Exit status: 0 when every job succeeded, 1 when any failed, 2 for a usage error.
)");
}

QStringList optionNames() {
    // These spellings repeat the comparisons in parse(), which are not in the option table. An
    // option added to parse() alone would work but be missing from shell completion.
    QStringList names{u"--fps"_s,     u"--preserve-transparency"_s,
                      u"--set"_s,     u"-n"_s,
                      u"--dry-run"_s, u"--json"_s,
                      u"-j"_s,        u"--jobs"_s,
                      u"-v"_s,        u"--verbose"_s,
                      u"-h"_s,        u"--help"_s};
    for (const CompressOptions::Option& option : CompressOptions::all()) {
        if (!option.shortName.isEmpty())
            names.append(option.shortName);
        names.append(option.longName);
        // A flag has a second spelling that turns it off, built as in CompressOptions::find():
        // "--remove-audio" without its first two characters gives "--no-remove-audio".
        if (option.kind == CompressOptions::Option::Kind::flag)
            names.append(u"--no-"_s + option.longName.mid(2));
    }
    return names;
}

namespace {

// What the run needs beyond the preferences. Quality, format, folder and the number of jobs are
// not here: parse() passes them to PreferenceOverrides, and they come back through OptionSources
// or the queue's own settings.
struct Arguments {
    // Kept as raw bytes, because a path that is not UTF-8 would not survive a trip through
    // QString.
    QByteArrayList paths;
    int fps = 30;
    bool preserveTransparency = false;
    bool help = false;
    bool json = false;
    bool dryRun = false;
    bool verbose = false;
};

bool isValidUtf8(const QByteArray& bytes) {
    // Decoding replaces a malformed sequence with U+FFFD, which encodes to other bytes than the
    // ones given, so the comparison fails for such input.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Reads the arguments from left to right and returns the message for the first problem, or nothing
// when all were understood. Preference options take effect while reading, which is why a later one
// wins: with `-q good --image-quality low` the second changes only the image part of the first. An
// error leaves the earlier overrides in place, so the caller has to give up the run.
std::optional<QString> parse(const QByteArrayList& raw, Arguments& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray& argument = raw.at(i);
        // A lone "-" counts as a path, and so does everything after "--"; a file called "-n.png"
        // can be given as `-- -n.png`.
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            arguments.paths.append(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!isValidUtf8(argument))
            return QCoreApplication::translate("CompressCommand", "Unknown option \"%1\"")
                .arg(InputList::printable(argument));

        // --name=value, --name value, -x value and -xvalue.
        QString name = QString::fromUtf8(argument);
        std::optional<QString> inlineValue;
        if (name.startsWith(u"--"_s)) {
            // Only the first "=" separates name and value, so `--set=videoQuality=Good` gives the
            // name "--set" and the value "videoQuality=Good".
            if (const qsizetype equals = name.indexOf(u'='); equals > 0) {
                inlineValue = name.mid(equals + 1);
                name = name.left(equals);
            }
        } else if (name.size() > 2) {
            // A value may be attached to a short option from the table if that option takes one:
            // "-qgood" becomes "-q" with "good". For a flag or an unknown letter the text stays
            // whole and is looked up as it is.
            const CompressOptions::Option* option = CompressOptions::find(name.left(2));
            if (option && option->kind != CompressOptions::Option::Kind::flag) {
                inlineValue = name.mid(2);
                name = name.left(2);
            }
        }
        // The option's value, or nothing with `problem` saying why.
        QString problem;
        // Without an inline value this moves `i` on to the next argument, which the loop then
        // passes over, so it may be called only once for an option. The next argument is taken
        // even when it starts with a dash: `--name-format -small` sets "-small".
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 >= raw.size()) {
                problem = name + QCoreApplication::translate("CompressCommand", " needs a value");
                return std::nullopt;
            }
            const QByteArray& next = raw.at(++i);
            if (!isValidUtf8(next)) {
                problem = QCoreApplication::translate("CompressCommand",
                                                      "The value of %1 is not valid UTF-8")
                              .arg(name);
                return std::nullopt;
            }
            return QString::fromUtf8(next);
        };
        // Without this check `--preserve-transparency=no` would drop the "no" and switch the
        // option on.
        auto noValueFor = [&]() -> std::optional<QString> {
            if (inlineValue)
                return QCoreApplication::translate("CompressCommand", "%1 takes no value")
                    .arg(name);
            return std::nullopt;
        };

        if (name == u"-h" || name == u"--help") {
            arguments.help = true;
        } else if (name == u"--preserve-transparency") {
            if (auto wrong = noValueFor())
                return wrong;
            arguments.preserveTransparency = true;
        } else if (name == u"--json") {
            arguments.json = true;
        } else if (name == u"-n" || name == u"--dry-run") {
            arguments.dryRun = true;
        } else if (name == u"-v" || name == u"--verbose") {
            arguments.verbose = true;
        } else if (name == u"--set") {
            const auto assignment = value();
            if (!assignment)
                return QCoreApplication::translate("CompressCommand", "--set needs KEY=VALUE");
            if (auto wrong = PreferenceOverrides::apply(*assignment))
                return wrong;
        } else if (name == u"-j" || name == u"--jobs") {
            const auto jobs = value();
            bool ok = false;
            // A missing value leaves `ok` false, so it ends in the same message as text that is
            // not a number or a number out of range.
            const int number = jobs ? jobs->trimmed().toInt(&ok) : -1;
            if (!ok || number < 0 || number > prefs::mostConcurrentJobs)
                return QCoreApplication::translate(
                           "CompressCommand",
                           "%1 needs a whole number from 0 (as many as the cores) to 16")
                    .arg(name);
            // The number is written out again from the parsed value, so the preference gets "4"
            // even when the argument was " 4 ".
            PreferenceOverrides::apply(prefs::maxConcurrentJobs.keyString() + u'=' +
                                       QString::number(number));
        } else if (name == u"--fps") {
            const auto fps = value();
            bool ok = false;
            const int number = fps ? fps->toInt(&ok) : 0;
            if (!ok || number < 10 || number > 50)
                return QCoreApplication::translate("CompressCommand",
                                                   "--fps needs a whole number from 10 to 50");
            arguments.fps = number;
        } else if (bool off = false; const auto* option = CompressOptions::find(name, &off)) {
            // Stays empty for a flag, whose state travels in `off`: "--no-remove-audio" finds the
            // option "--remove-audio" with `off` set to true.
            QString text;
            if (option->kind == CompressOptions::Option::Kind::flag) {
                if (auto wrong = noValueFor())
                    return wrong;
            } else {
                const auto given = value();
                if (!given && option->kind == CompressOptions::Option::Kind::choice)
                    return QCoreApplication::translate("CompressCommand", "%1; accepted: %2")
                        .arg(problem, CompressOptions::acceptedValues(*option));
                if (!given)
                    return problem;
                text = *given;
            }
            if (auto wrong = CompressOptions::apply(*option, text, off))
                return wrong;
        } else {
            return QCoreApplication::translate("CompressCommand", "Unknown option \"%1\"")
                .arg(name);
        }
    }
    return std::nullopt;
}

QString seconds(double value) {
    return QLocale().toString(value, 'f', 1) + u" s"_s; // "2,5 s" in German
}

// Builds the one set of options that the jobs of this run are made from. The videos are probed
// first because sound and transparency depend on what is in them: a single video with an audio
// track or an alpha channel is enough to set the matching value for the run.
OptionSet jobOptions(const Arguments& arguments, const QList<QUrl>& inputs) {
    OptionSet options = OptionSources::mainWindow();
    options.fps = arguments.fps;
    bool anyAlpha = false;
    for (const QUrl& url : inputs) {
        if (FileType::classify(url).kind() != FileType::Kind::video)
            continue;
        const MediaInfo info = MediaProbe::probe(url.toLocalFile());
        options.hasAudio = options.hasAudio || info.audioTrackCount > 0;
        anyAlpha = anyAlpha || info.hasAlpha;
    }
    // Transparency needs an input that has it. With WebM as the format it is then kept without
    // being asked for; for other formats the option must be given. If no video has an alpha
    // channel the result is false, even with --preserve-transparency.
    options.preserveTransparency =
        anyAlpha && (arguments.preserveTransparency || options.videoFormat == VideoFormat::webm);
    return options;
}

} // namespace

// Input problems are told on the error stream and the run goes on with the rest; it stops early
// only for a usage error, for help, when no usable input is left, or after a dry run.
int run(const CliContext& context) {
    Arguments arguments;
    if (auto problem = parse(context.arguments, arguments)) {
        context.err << u"ovalith compress: "_s << *problem << Qt::endl;
        return exitUsage;
    }
    if (arguments.help) {
        context.out << help();
        return exitSuccess;
    }
    if (arguments.paths.isEmpty()) {
        context.err << QCoreApplication::translate(
                           "CompressCommand",
                           "ovalith compress: no files given (see 'ovalith compress --help')")
                    << Qt::endl;
        return exitUsage;
    }
    if (arguments.verbose)
        Diagnostics::setSink(Diagnostics::standardError(context.errIsTerminal));
    // The sink is shared by the whole process, so it is cleared on every way out of this function,
    // the early returns included.
    const auto quietAgain = qScopeGuard([] { Diagnostics::setSink({}); });

    JobJson::Summary summary;
    // Objects are counted for the summary even without --json; they are printed only with it.
    // Going through this one place keeps the summary's counts equal to the lines printed.
    auto emitObject = [&](const QJsonObject& object) {
        summary.add(object);
        if (arguments.json)
            context.out << JobJson::line(object) << Qt::endl;
    };

    const InputList inputs = InputList::fromArguments(arguments.paths);
    for (const auto& rejected : inputs.rejected) {
        context.err << QCoreApplication::translate("CompressCommand", "Skipped %1: %2")
                           .arg(ControlCharacters::escaped(rejected.path), rejected.reason)
                    << Qt::endl;
        // A dry run prints no object for a refused input; the number of rejected inputs is handed
        // to DryRun::showPlans() instead.
        if (!arguments.dryRun)
            emitObject(JobJson::refused(rejected.path, rejected.rawPath, JobJson::Status::failed,
                                        rejected.reason));
    }
    const QString unsupported =
        QCoreApplication::translate("CompressCommand", "not a supported video, image or GIF");
    // Files of an unsupported kind are listed but do not count as failures, unlike the rejected
    // ones above. A folder with nine pictures and a text file can therefore still end with status
    // 0.
    for (const QString& path : inputs.unsupported) {
        context.err << QCoreApplication::translate("CompressCommand", "Skipped %1: %2")
                           .arg(ControlCharacters::escaped(path), unsupported)
                    << Qt::endl;
        if (!arguments.dryRun)
            emitObject(JobJson::refused(path, {}, JobJson::Status::skipped, unsupported));
    }
    if (inputs.urls.isEmpty()) {
        context.err << QCoreApplication::translate("CompressCommand", "Nothing to compress.")
                    << Qt::endl;
        // A program reading the JSON gets its closing summary even when there was nothing to do.
        if (arguments.json)
            context.out << JobJson::line(summary.object()) << Qt::endl;
        return exitFailure;
    }

    // Binding FFmpeg loads some seventy libraries, a good part of a short run's start; the first
    // job's probe would wait for it. Loaded meanwhile, it overlaps the set-up below. JPEG and PNG
    // jobs mostly go without it (their readers are known from their first bytes), and a run of
    // them does not load it at all.
    const bool allJpegOrPng =
        std::all_of(inputs.urls.cbegin(), inputs.urls.cend(), [](const QUrl& url) {
            // The extension is compared in lower case, so "A.JPG" counts as JPEG. One input with
            // another extension is enough to have the libraries loaded.
            const QString extension = PathNames::lowerExtension(url);
            return extension == u"jpg" || extension == u"jpeg" || extension == u"png";
        });
    MediaProbe::loadLibrariesInBackground(!allJpegOrPng);

    // Usable out of the box: tools installed on this machine stand in for unset locations.
    if (arguments.dryRun)
        DryRun::adoptInstalledToolsForThisRun();
    else
        ToolLocator().adoptInstalledTools();

    JobQueue& manager = JobQueue::mainWindow();
    // Watching from here on: making the jobs may already write stand-in JPEGs, which an
    // interrupt must not leave behind.
    bool interrupted = false;
    // The flag is needed besides terminate(): an interrupt that arrives before the queue runs has
    // to keep it from being started at all, and at the end it decides the exit status.
    InterruptWatcher interrupt([&](int) {
        interrupted = true;
        manager.terminate();
    });
    const QList<JobPtr> jobs =
        JobFactory::makeJobs(inputs.urls, jobOptions(arguments, inputs.urls),
                             arguments.dryRun ? JobSetUp::namesOnly : JobSetUp::full);
    if (arguments.dryRun)
        return DryRun::showPlans(context, jobs, arguments.json, int(inputs.rejected.size()));

    // The queue may hold jobs from elsewhere; it is emptied so that it runs exactly the jobs the
    // totals below are counted from.
    manager.clearJobs();
    manager.addJobs(jobs);

    ProgressView view(context, manager, arguments.json);
    QEventLoop loop;
    // Plain pointers are enough to tell the jobs apart, as `jobs` holds on to them until the
    // function returns.
    QSet<const Job*> finished;
    // The loop is the context object of these connections, so they end with it. The lambdas use
    // local variables by reference and must not be called after this function has returned.
    QObject::connect(&manager, &JobQueue::currentJobChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobQueue::jobStatusChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobQueue::currentProgressChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobQueue::runningJobsChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobQueue::jobProgressChanged, &loop, [&] { view.update(); });
    // With --json a job is printed here, in the order the jobs finish; without it the lines are
    // printed after the run, in the order of the job list. The progress line is ended first so
    // that it does not run into the JSON on a terminal.
    QObject::connect(&manager, &JobQueue::jobFinished, &loop, [&](const JobPtr& job) {
        finished.insert(job.get());
        if (arguments.json) {
            view.endLine();
            emitObject(JobJson::finished(*job, job->error() ? JobJson::Status::failed
                                                            : JobJson::Status::ok));
        }
    });
    QObject::connect(&manager, &JobQueue::runFinished, &loop, &QEventLoop::quit);
    QCoreApplication::processEvents(); // an interrupt that came while the jobs were made
    // After an early interrupt `finished` stays empty, and the pass below reports each job as
    // stopped.
    if (!interrupted) {
        manager.run();
        loop.exec();
    }
    view.endLine();

    int succeeded = 0;
    // Rejected inputs never became jobs but count as failed. With one rejected input and five
    // jobs, of which two succeed before an interrupt stops the rest, the line reads 2 succeeded, 4
    // failed.
    int failed = int(inputs.rejected.size());
    qint64 saved = 0;
    double totalTime = 0;
    for (const JobPtr& job : jobs) {
        if (!finished.contains(job.get())) {
            ++failed;
            if (arguments.json)
                emitObject(JobJson::finished(*job, JobJson::Status::stopped));
            else
                context.out << u"SKIPPED "_s
                            << ControlCharacters::escaped(job->inputFileURL().toLocalFile())
                            << QCoreApplication::translate("CompressCommand",
                                                           ": compression stopped")
                            << Qt::endl;
            continue;
        }
        // This adds up the jobs' own times, not the time that passed: two jobs of 3 s side by side
        // make 6 s.
        totalTime += job->totalTime();
        if (!JobResultLine::succeeded(*job)) {
            ++failed;
        } else {
            ++succeeded;
            const qint64 inputSize = job->inputFileSize().value_or(0);
            const qint64 outputSize = QFileInfo(job->outputFileURL().toLocalFile()).size();
            // A result larger than its input counts as nothing saved instead of lowering the sum:
            // 10 MB to 4 MB and 3 MB to 5 MB together give 6 MB. An unknown input size, taken as
            // 0, adds nothing either.
            saved += std::max<qint64>(0, inputSize - outputSize);
        }
        if (!arguments.json)
            context.out << JobResultLine::format(*job) << Qt::endl;
    }
    if (arguments.json) {
        summary.stopped = interrupted;
        context.out << JobJson::line(summary.object()) << Qt::endl;
    } else {
        context.out << QCoreApplication::translate("CompressCommand",
                                                   "%1 succeeded, %2 failed; %3 saved in %4")
                           .arg(QLocale().toString(succeeded), QLocale().toString(failed),
                                ByteCountText::format(saved), seconds(totalTime))
                    << Qt::endl;
    }
    // An interrupt makes the run a failure even if no job is counted as failed.
    return failed == 0 && !interrupted ? exitSuccess : exitFailure;
}

} // namespace CompressCommand
