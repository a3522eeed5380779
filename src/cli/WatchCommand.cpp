/*
 * Changes or lists the stored watch settings in one step, or watches until interrupted. While
 * watching, a WatchTurn decides when this process may start; its callback starts the shared
 * Watcher, which hands jobs to a QueueRunner, and the runner's signals print the result lines. An
 * interrupt sets `stopping`, stops the watcher, gives up the turn and lets a current run end
 * before the loop quits. Jobs that were handed over or still pending but never finished are then
 * listed as skipped.
 */
#include "cli/WatchCommand.h"

#include "automation/QueueRunner.h"
#include "automation/WatchSetting.h"
#include "automation/WatchTurn.h"
#include "automation/Watcher.h"
#include "cli/InterruptWatcher.h"
#include "cli/JobResultLine.h"
#include "engine/JobQueue.h"
#include "model/ControlCharacters.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace WatchCommand {

QString help() {
    return QCoreApplication::translate(
        "WatchCommand", R"(Usage: ovalith watch [--add FOLDER | --remove FOLDER | --list]

Without options: watches every folder of the stored "watchSettings" and compresses files that
appear in them with each folder's options, until interrupted (SIGINT or SIGTERM). A file is
taken once it is complete: its writer has closed it and it has been quiet for a second. A running
tool is stopped and its partial result removed. One line is printed per finished job; lines about
the folders go to standard error.

One process of a user watches at a time, so no file is compressed twice: while the desktop
application or another 'ovalith watch' watches, this one says so, waits, and takes over when that
one ends, however it ends (the turn is a lock on $XDG_RUNTIME_DIR/ovalith/watch.lock).

Options:
  --add FOLDER     Watch FOLDER with the default options (videos and images, results next to
                   the inputs). A running 'ovalith watch' picks it up at once.
  --remove FOLDER  Stop watching FOLDER (applies at once, also to a running watch).
  --list           Show the watched folders and their options.
  -h, --help       Show this help.

Exit status: 0 after a clean stop or a done change, 1 when there is nothing to watch or the
folder is unknown, 2 for a usage error.
)");
}

namespace {

// Settings that were never stored are shown by their default: an absent image format as `same`, an
// absent removal flag as inputs that stay, which adds nothing to the line.
QString describe(const WatchSetting& record) {
    QString line = record.folder + u"  ["_s + rawValue(record.fileType) +
                   QCoreApplication::translate("WatchCommand", ", video ") +
                   record.videoQuality.rawValue() + u' ' + rawValue(record.videoFormat) +
                   QCoreApplication::translate("WatchCommand", ", image ") +
                   rawValue(record.imageQuality) + u' ' +
                   rawValue(record.imageFormat.value_or(ImageFormat::same));
    // Both conditions are needed, so a custom output choice without a folder adds no empty "into".
    if (record.outputFolder == OutputFolder::custom && !record.customOutputFolder.isEmpty())
        line += QCoreApplication::translate("WatchCommand", ", into ") + record.customOutputFolder;
    if (record.removeFileAfterCompression.value_or(false))
        line += QCoreApplication::translate("WatchCommand", ", inputs to Trash");
    return line + u']';
}

// Makes the path absolute and tidies it as text only, so symbolic links stay and the folder need
// not exist. In /data, "in/../clips/" becomes "/data/clips".
QString absoluteFolder(const QByteArray& raw) {
    return QDir::cleanPath(QFileInfo(QFile::decodeName(raw)).absoluteFilePath());
}

int watch(const CliContext& context) {
    // An empty list ends the command at once, even if another process is watching. Otherwise these
    // records are not used further: the list is read again when the turn comes.
    const QList<WatchSetting> records = WatchSettings::read();
    if (records.isEmpty()) {
        context.err << QCoreApplication::translate(
                           "WatchCommand", "ovalith watch: no watched folders; add one with "
                                           "'ovalith watch --add FOLDER'")
                    << Qt::endl;
        return exitFailure;
    }
    ToolLocator().adoptInstalledTools(); // tools on the PATH, as `compress` does
    QueueRunner runner(JobQueue::background());
    Watcher& watcher = Watcher::shared();
    // The runner is a local object and the watcher a shared one, so the pointer has to be taken
    // back before this function returns.
    watcher.setRunner(&runner);

    QEventLoop loop;
    bool stopping = false;
    // What was handed to the runner, what it finished, and what still waited when the command
    // was stopped: the files left uncompressed are listed, as `open` lists them.
    QList<JobPtr> handed;
    QList<JobPtr> stillPending;
    // Jobs are told apart by address, not by file, so two jobs for the same input count
    // separately.
    QSet<const Job*> finished;
    QObject::connect(&watcher, &Watcher::handedOver, &loop,
                     [&](const QList<JobPtr>& jobs) { handed += jobs; });
    QObject::connect(&runner, &BackgroundRunner::jobFinished, &loop, [&](const JobPtr& job) {
        finished.insert(job.get());
        context.out << JobResultLine::format(*job) << Qt::endl;
    });
    // The end of a run normally leaves the loop going, because later files start further runs.
    // Only after an interrupt is it the signal to leave.
    QObject::connect(&runner, &BackgroundRunner::runFinished, &loop, [&] {
        if (stopping)
            loop.quit();
    });
    QObject::connect(&watcher, &Watcher::folderProblem, &loop, [&](const QString& line) {
        context.err << ControlCharacters::escaped(line) << Qt::endl;
    });
    QObject::connect(&watcher, &Watcher::folderAdded, &loop, [&](const QString& folder) {
        context.err << QCoreApplication::translate("WatchCommand", "Watching ")
                    << ControlCharacters::escaped(folder) << Qt::endl;
    });
    QObject::connect(&watcher, &Watcher::folderRemoved, &loop, [&](const QString& folder) {
        context.err << QCoreApplication::translate(
                           "WatchCommand", "Stopped watching %1: it is no longer in the list.")
                           .arg(ControlCharacters::escaped(folder))
                    << Qt::endl;
    });
    // One process of the user watches at a time (the desktop application or another
    // `ovalith watch`); this one waits for its turn rather than compress every file again.
    WatchTurn turn([&] {
        // The turn may come long after the command started, so the records checked at the top
        // could be out of date here.
        const QList<WatchSetting> current = WatchSettings::read(); // as stored by now
        for (const WatchSetting& record : current)
            context.err << QCoreApplication::translate("WatchCommand", "Watching ")
                        << ControlCharacters::escaped(record.folder) << Qt::endl;
        watcher.startWatching(current);
        watcher.followStoredList(); // folders added, edited or removed meanwhile apply at once
    });
    QObject::connect(&turn, &WatchTurn::told, &loop, [&](const QString& line) {
        context.err << u"ovalith watch: "_s << ControlCharacters::escaped(line) << Qt::endl;
    });
    InterruptWatcher interrupt([&](int) {
        // A second signal changes nothing: the list of pending jobs is not overwritten and the
        // runner is not terminated twice.
        if (stopping)
            return;
        stopping = true;
        // Read before the watcher is stopped, while it still has the jobs that wait, so that they
        // can be reported as skipped.
        stillPending = watcher.pendingJobs();
        watcher.stopWatching();
        turn.end(); // a waiting watcher takes over while this one finishes
        // With a run in progress, quitting is left to the runFinished handler, so results that
        // arrive until then are still printed. With none, that signal would not come and the loop
        // has to be left here.
        if (runner.isRunning())
            runner.terminate(); // the run ends, then the loop
        else
            loop.quit();
    });
    // Started last, when the signal handlers and the interrupt watcher are in place, so that
    // whatever the turn tells from its first moment is printed.
    turn.begin();
    loop.exec();
    // After an interrupt both calls repeat what the handler did. They matter when the loop ends
    // another way, such as the application quitting.
    watcher.stopWatching();
    turn.end();
    // Without this the shared watcher would keep a pointer to a runner that is destroyed on
    // return.
    watcher.setRunner(nullptr);
    for (const JobPtr& job : std::as_const(handed) + std::as_const(stillPending)) {
        if (finished.contains(job.get()))
            continue;
        // Marks the job as dealt with, so one that is in both lists is printed once.
        finished.insert(job.get());
        context.out << u"SKIPPED "_s
                    << ControlCharacters::escaped(job->userInputURL().toLocalFile())
                    << QCoreApplication::translate("WatchCommand", ": compression stopped")
                    << Qt::endl;
    }
    context.err << QCoreApplication::translate("WatchCommand", "Stopped.") << Qt::endl;
    // An interrupt is the normal way to stop, so skipped files do not make the run a failure.
    return exitSuccess;
}

} // namespace

// Looks at the first argument and, except for help, at the exact count: `--list x` and `--add`
// without a folder both fall through to the usage error at the end.
int run(const CliContext& context) {
    const QByteArrayList& args = context.arguments;
    if (args.isEmpty())
        return watch(context);
    const QByteArray& option = args.first();
    if (option == "-h" || option == "--help") {
        context.out << help();
        return exitSuccess;
    }
    if (option == "--list" && args.size() == 1) {
        for (const WatchSetting& record : WatchSettings::read())
            context.out << describe(record) << Qt::endl;
        return exitSuccess;
    }
    if (option == "--add" && args.size() == 2) {
        const QString folder = absoluteFolder(args.at(1));
        // Only adding requires an existing folder. Removing does not check, so a folder that has
        // since been deleted can still be taken off the list.
        if (!QFileInfo(folder).isDir()) {
            context.err << QCoreApplication::translate("WatchCommand",
                                                       "ovalith watch: not a folder: ")
                        << folder << Qt::endl;
            return exitFailure;
        }
        // Adding a folder twice is no error; only the message differs.
        if (WatchSettings::addFolder(folder))
            context.out << QCoreApplication::translate("WatchCommand", "Added ") << folder
                        << Qt::endl;
        else
            context.out << QCoreApplication::translate("WatchCommand", "Already watched: ")
                        << folder << Qt::endl;
        return exitSuccess;
    }
    if (option == "--remove" && args.size() == 2) {
        const QString folder = absoluteFolder(args.at(1));
        bool removed = false;
        // Compares with the tidied path and with the argument as typed, so a record stored in
        // another form, say with a trailing slash, can be removed by typing it that way. Every
        // matching record goes: `remove` stands before the ||, so an earlier success does not skip
        // the call.
        for (const WatchSetting& record : WatchSettings::read())
            if (record.folder == folder || record.folder == QFile::decodeName(args.at(1)))
                removed = WatchSettings::remove(record.id) || removed;
        if (!removed) {
            context.err << QCoreApplication::translate("WatchCommand",
                                                       "ovalith watch: not watched: ")
                        << folder << Qt::endl;
            return exitFailure;
        }
        context.out << QCoreApplication::translate("WatchCommand", "Removed ") << folder
                    << Qt::endl;
        return exitSuccess;
    }
    context.err << QCoreApplication::translate(
                       "WatchCommand",
                       "ovalith watch: unknown arguments (see 'ovalith watch --help')")
                << Qt::endl;
    return exitUsage;
}

} // namespace WatchCommand
