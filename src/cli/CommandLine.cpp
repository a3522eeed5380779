#include "cli/CommandLine.h"

#include "cli/BashCompletion.h"
#include "cli/CliCommand.h"
#include "cli/CompressCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/OpenCommand.h"
#include "cli/StoreReport.h"
#include "cli/ToolsCommand.h"
#include "cli/WatchCommand.h"
#include "history/HistoryRecording.h"
#include "i18n/UiLanguage.h"

#include <QCoreApplication>
#include <QIODevice>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace CommandLine {

QString usage() {
    return QCoreApplication::translate("CommandLine", R"(Usage: ovalith COMMAND [ARGS]

Commands:
  compress [--set KEY=VALUE]... PATH...   Compress videos, images and GIFs
  tools [status|install|reinstall]         Show or install ffmpeg, pngquant and the GIF encoder
  history [--json]                         Show the compression statistics and history
  open URL|FILE...                         Compress what ovalith:// URLs or files name
  watch [--add|--remove FOLDER | --list]   Compress new files in watched folders
  help                                     Show this help
  -V, --version                            Show the version and the tools' versions

Run 'ovalith COMMAND --help' for the options of a command.
)");
}

} // namespace CommandLine

namespace {

int runCommand(const QByteArray& command, CliContext& context,
               const VersionCommand::BuildInfo& build) {
    if (command == "compress")
        return CompressCommand::run(context);
    if (command == "tools")
        return ToolsCommand::run(context);
    if (command == "history")
        return HistoryCommand::run(context);
    if (command == "open")
        return OpenCommand::run(context);
    if (command == "watch")
        return WatchCommand::run(context);
    if (command == "--version" || command == "-V")
        return VersionCommand::run(context, build);
    if (command == "--bash-completion") { // the script in packaging/bash-completion
        context.out << BashCompletion::script();
        return exitSuccess;
    }
    if (command.isEmpty() || command == "help" || command == "--help" || command == "-h") {
        context.out << CommandLine::usage();
        return command.isEmpty() ? exitUsage : exitSuccess;
    }
    if (OpenCommand::isOpenTarget(command)) { // URLs and files as the desktop passes them
        context.arguments.prepend(command);
        return OpenCommand::run(context);
    }
    context.err << QCoreApplication::translate("CommandLine", "ovalith: unknown command \"%1\"\n\n")
                       .arg(QString::fromLocal8Bit(command))
                << CommandLine::usage();
    return exitUsage;
}

} // namespace

namespace CommandLine {

int run(int argc, char** argv, const VersionCommand::BuildInfo& build) {
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"ovalith"_s);
    QCoreApplication::setOrganizationName(u"ovalith"_s);
    // JSON output is for programs: its messages stay in English, whatever the user's language.
    if (!arguments.contains("--json"))
        UiLanguage::install();
    HistoryRecording::follow();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QByteArray command = arguments.isEmpty() ? QByteArray() : arguments.takeFirst();
    CliContext context{arguments, out, err, ::isatty(STDOUT_FILENO) == 1,
                       ::isatty(STDERR_FILENO) == 1};

    // A settings or history write that fails is told, and the run does not end as a success.
    StoreReport::follow(err);
    const int status = StoreReport::finish(runCommand(command, context, build), err);
    // Output that never arrived (a full disk, a closed pipe) makes no run a success: a script
    // reading it would take a cut or empty answer for the whole one.
    out.flush();
    if (out.status() == QTextStream::Ok)
        return status;
    err << QCoreApplication::translate("CommandLine", "ovalith: cannot write to standard output: ")
        << out.device()->errorString() << Qt::endl;
    return status == exitSuccess ? exitFailure : status;
}

} // namespace CommandLine
