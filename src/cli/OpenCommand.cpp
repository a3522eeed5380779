/*
 * Turns URLs and file paths into compression jobs, runs them and waits in a local event loop until
 * they are done. `run` works in stages: options, jobs from the shared `DeeplinkParser`, removal of
 * duplicates, then either a preview or a run through the shared `Watcher` and a local
 * `QueueRunner`. Results are printed from the runner's signals, and jobs that never produced one
 * are reported after the loop. The parser, the watcher and the diagnostics sink outlive the call,
 * so handlers, modes and pointers set on them are put back before it returns.
 */
#include "cli/OpenCommand.h"

#include "automation/DeeplinkParser.h"
#include "automation/QueueRunner.h"
#include "automation/Watcher.h"
#include "cli/DryRun.h"
#include "cli/InputList.h"
#include "cli/InterruptWatcher.h"
#include "cli/JobJson.h"
#include "cli/JobResultLine.h"
#include "commands/Diagnostics.h"
#include "engine/JobQueue.h"
#include "engine/UniqueInputs.h"
#include "model/ControlCharacters.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace OpenCommand {

// The options listed here are parsed by hand in `run`, so the two must be changed together. The
// text is not passed through `arg()`, which is why the "%20" in it can stand as it is.
QString help() {
    return QCoreApplication::translate(
        "OpenCommand", R"(Usage: ovalith open [--dry-run] [--json] [--verbose] [--] URL|FILE...

Compresses what the URLs name, in the background runner, as the desktop does when another
program sends them:
  ovalith://open?path=/path/a.mov|/path/folder&quality=good&format=webm
  file:///path/clip.mov   or a plain path: compressed with the fixed default options
Options of "open": quality, videoFormat, imageFormat, format, removeAudio, outputFolder
(inside your home folder), removeInputFile, fileNameFormat, targetSize (a size every result
must fit in: 10MB, 10%20MB, 1.5MiB; a malformed one gives no jobs). Paths must be absolute.
"ovalith://import" needs the main window and does nothing here.

Options:
  -n, --dry-run  Show the jobs that would run (result names, routes and tool command lines)
                 without writing anything, creating a folder or starting a tool.
  --json         Print one JSON object per line on standard output: one per job as it finishes
                 ("type": "job") and a "summary" at the end (with --dry-run: "plan" objects,
                 then the summary); messages go to standard error.
  -v, --verbose  Also print each ffmpeg command line on standard error.
  -h, --help     Show this help.
  --             Take every later argument as a URL or file, even when it starts with "-".

Exit status: 0 when every job succeeded, 1 when any failed or nothing was found, 2 for a usage
error.
)");
}

namespace {

// "://" counts anywhere in the text, while the two known schemes are also accepted without
// slashes, as in "file:/path/a.mov".
bool isURLText(const QString& text) {
    return text.contains(u"://"_s) || text.startsWith(u"ovalith:"_s, Qt::CaseInsensitive) ||
           text.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

// The URL text of one argument: URLs as given, paths as file URLs.
QString urlText(const QByteArray& argument) {
    // The UTF-8 text serves the URL test; a path is decoded from the raw bytes by Qt's file name
    // rules instead. A relative path is made absolute against the current folder, and full
    // encoding turns "a b#1.mov" into "a%20b%231.mov", so that "#" is not read as the start of a
    // fragment.
    const QString text = QString::fromUtf8(argument);
    if (isURLText(text))
        return text;
    return QUrl::fromLocalFile(QFileInfo(QFile::decodeName(argument)).absoluteFilePath())
        .toString(QUrl::FullyEncoded);
}

} // namespace

// A URL is recognised by its form alone, whereas a path must exist, so a mistyped word is not
// taken for a file.
bool isOpenTarget(const QByteArray& argument) {
    return isURLText(QString::fromUtf8(argument)) || QFileInfo::exists(QFile::decodeName(argument));
}

int run(const CliContext& context) {
    QByteArrayList targets;
    bool json = false;
    bool verbose = false;
    bool dryRun = false;
    bool optionsEnded = false;
    // Arguments take effect in order: "--help" before an unknown option prints the help and
    // succeeds, after it the usage error comes first. Neither outcome touches the shared objects
    // used further down.
    for (const QByteArray& argument : context.arguments) {
        // A lone "-" counts as a target, and after "--" so does everything else, even "--json".
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            targets.append(argument);
        } else if (argument == "--") {
            optionsEnded = true; // a file named "-n" is then "-- -n"
        } else if (argument == "-h" || argument == "--help") {
            context.out << help();
            return exitSuccess;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "-v" || argument == "--verbose") {
            verbose = true;
        } else if (argument == "-n" || argument == "--dry-run") {
            dryRun = true;
        } else {
            // Taken for a file name, a mistyped option would run the real jobs.
            context.err << QCoreApplication::translate(
                               "OpenCommand",
                               "ovalith open: unknown option \"%1\" (see 'ovalith open --help')")
                               .arg(InputList::printable(argument))
                        << Qt::endl;
            return exitUsage;
        }
    }
    if (targets.isEmpty()) {
        context.err << QCoreApplication::translate(
                           "OpenCommand",
                           "ovalith open: nothing to open (see 'ovalith open --help')")
                    << Qt::endl;
        return exitUsage;
    }

    QList<JobPtr> jobs;
    // Notes go to the error stream, which keeps standard output to JSON lines under `--json`.
    DeeplinkParser::shared().setNoteHandler(
        [&](const QString& line) { context.err << ControlCharacters::escaped(line) << Qt::endl; });
    // A preview makes its jobs without a folder or stand-in; the parser is set back afterwards.
    DeeplinkParser::shared().setJobSetUp(dryRun ? JobSetUp::namesOnly : JobSetUp::full);
    // The guard lasts until `run` returns, so the names-only mode still holds while the plans are
    // shown, and each later return restores the full set-up.
    const auto fullSetUpAgain =
        qScopeGuard([] { DeeplinkParser::shared().setJobSetUp(JobSetUp::full); });
    for (const QByteArray& target : std::as_const(targets)) {
        const QString text = urlText(target);
        const QList<JobPtr> found = DeeplinkParser::shared().jobsForURL(text);
        // A target without jobs is reported but not counted as failed. If the other targets give
        // jobs and those all succeed, the exit status is still 0.
        if (found.isEmpty()) {
            const bool isImport = text.startsWith(u"ovalith://import"_s, Qt::CaseInsensitive);
            const QString why =
                isImport ? QCoreApplication::translate("OpenCommand",
                                                       "\"import\" hands files to the main window")
                         : QCoreApplication::translate("OpenCommand", "no files to compress");
            context.err << QCoreApplication::translate("OpenCommand", "Skipped %1: %2")
                               .arg(ControlCharacters::escaped(text), why)
                        << Qt::endl;
        }
        jobs += found;
    }
    // The handler refers to this call's `context`, so the shared parser must not keep it.
    DeeplinkParser::shared().setNoteHandler({});
    jobs = UniqueInputs::withoutDuplicates(jobs); // "p.jpg|p.jpg" runs and is reported once
    JobJson::Summary summary;
    if (jobs.isEmpty()) {
        context.err << QCoreApplication::translate("OpenCommand", "Nothing to compress.")
                    << Qt::endl;
        // Even with no jobs a JSON reader gets its closing summary, here with all totals at zero.
        if (json)
            context.out << JobJson::line(summary.object()) << Qt::endl;
        return exitFailure;
    }
    if (dryRun) {
        DryRun::adoptInstalledToolsForThisRun();
        return DryRun::showPlans(context, jobs, json, 0);
    }
    if (verbose)
        Diagnostics::setSink(Diagnostics::standardError());
    // Clears the sink on return whether or not `--verbose` set one. A dry run has already returned
    // by now, so `--verbose` changes nothing there.
    const auto quietAgain = qScopeGuard([] { Diagnostics::setSink({}); });

    ToolLocator().adoptInstalledTools(); // tools on the PATH, as `compress` does
    // The same path the desktop takes: the watcher's pending queue, then the background runner.
    QueueRunner runner(JobQueue::background());
    Watcher& watcher = Watcher::shared();
    watcher.setRunner(&runner);
    watcher.startWatching({});

    QEventLoop loop;
    // Holds plain pointers as identities; `jobs` keeps a `JobPtr` to each job, so the addresses
    // stay valid for the check after the loop.
    QSet<const Job*> finished;
    bool interrupted = false;
    // Connected before `addJobs`, so that no result is missed. With the loop as context object,
    // the connection ends when the loop is destroyed.
    QObject::connect(&runner, &BackgroundRunner::jobFinished, &loop, [&](const JobPtr& job) {
        finished.insert(job.get());
        if (!json) {
            context.out << JobResultLine::format(*job) << Qt::endl;
            return;
        }
        const QJsonObject object = JobJson::finished(
            *job, JobResultLine::succeeded(*job) ? JobJson::Status::ok : JobJson::Status::failed);
        // The totals are fed the same object that is printed, which keeps the summary in step with
        // the job lines.
        summary.add(object);
        context.out << JobJson::line(object) << Qt::endl;
    });
    QObject::connect(&runner, &BackgroundRunner::runFinished, &loop, &QEventLoop::quit);
    // While a run is going the loop is not quit here but left to `runFinished`, so results that
    // still arrive are reported. With no run there would be no such signal to wait for.
    InterruptWatcher interrupt([&](int) {
        interrupted = true;
        if (runner.isRunning())
            runner.terminate(); // the running tool stops and its partial result is removed
        else
            loop.quit();
    });
    watcher.addJobs(jobs);
    loop.exec();
    watcher.stopWatching();
    watcher.setRunner(nullptr);

    // Jobs that never reported a result count as failed too. With five jobs, of which three
    // finish, one of them with an error, `failed` becomes 3 and the last line reads "2 succeeded,
    // 3 failed".
    int failed = 0;
    for (const JobPtr& job : std::as_const(jobs)) {
        if (!finished.contains(job.get())) {
            ++failed;
            if (json) {
                const QJsonObject object = JobJson::finished(*job, JobJson::Status::stopped);
                summary.add(object);
                context.out << JobJson::line(object) << Qt::endl;
            } else {
                context.out << u"SKIPPED "_s
                            << ControlCharacters::escaped(job->inputFileURL().toLocalFile())
                            << QCoreApplication::translate("OpenCommand", ": compression stopped")
                            << Qt::endl;
            }
        } else if (!JobResultLine::succeeded(*job)) {
            ++failed;
        }
    }
    if (json) {
        summary.stopped = interrupted;
        context.out << JobJson::line(summary.object()) << Qt::endl;
    } else {
        context.out << QCoreApplication::translate("OpenCommand", "%1 succeeded, %2 failed")
                           .arg(QLocale().toString(qlonglong(jobs.size() - failed)),
                                QLocale().toString(failed))
                    << Qt::endl;
    }
    // An interrupt gives the failure status even if every job had finished by then.
    return failed == 0 && !interrupted ? exitSuccess : exitFailure;
}

} // namespace OpenCommand
