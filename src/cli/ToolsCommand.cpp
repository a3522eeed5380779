/*
 * Parses the arguments, then either prints where each tool stands or drives an InstallationManager
 * until its state is done or error. The installer reports through signals, so `run` connects a
 * progress line and a local event loop to them before it starts the work, and the loop quits once
 * the state is over. An interrupt cancels the downloads but does not quit the loop itself. The
 * final exit status comes from looking at the stored tool paths again, so an installation that
 * ends as done still counts as a failure when a tool is not usable.
 */
#include "cli/ToolsCommand.h"

#include "cli/InterruptWatcher.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "tools/InstallationManager.h"
#include "tools/InstallerFace.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace ToolsCommand {

QString help() {
    return QCoreApplication::translate(
        "ToolsCommand", R"(Usage: ovalith tools [status|install|reinstall] [--server URL]

Shows or installs the external tools Ovalith runs: ffmpeg, pngquant and the GIF encoder.

  status     Show each tool's location and version (the default).
  install    Adopt the tools already installed (ffmpeg and pngquant on the PATH, ovalith-gifski
             beside ovalith) and download the missing ones into ~/.Ovalith_dependencies.
             With no download server, install the ffmpeg and pngquant packages through
             PackageKit (the system asks for authorisation), else print the apt-get command.
  reinstall  Move ~/.Ovalith_dependencies to the Trash, then install.

Options:
  --server URL   Base address of the download server for this run, instead of the preference
                 "toolServerURL". Archives are fetched from URL/binaries/ over HTTPS and checked
                 against URL/binaries/SHA256SUMS.
  -h, --help     Show this help.

Exit status: 0 when all three tools are in place, 1 otherwise, 2 for a usage error.
)");
}

namespace {

enum class Action { status, install, reinstall };

struct Arguments {
    Action action = Action::status;
    std::optional<QString> server;
    bool help = false;
};

// Returns the message for the first argument it cannot accept, or nothing when all of them are
// fine. It reads on after --help, so `--help --bogus` is a usage error and prints no help.
std::optional<QString> parse(const QByteArrayList& raw, Arguments& arguments) {
    bool actionGiven = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString text = QString::fromUtf8(raw.at(i));
        if (text == u"-h" || text == u"--help") {
            arguments.help = true;
        } else if (text == u"--server" || text.startsWith(u"--server=")) {
            // "--server=" is 9 characters long, so mid(9) is the URL. In the two-word form ++i
            // also steps over the URL, which would otherwise be read as an action next.
            if (text.startsWith(u"--server="))
                arguments.server = text.mid(9);
            else if (i + 1 < raw.size())
                arguments.server = QString::fromUtf8(raw.at(++i));
            if (!arguments.server || arguments.server->isEmpty())
                return QCoreApplication::translate("ToolsCommand", "--server needs a URL");
            const QUrl url(*arguments.server, QUrl::StrictMode);
            if (!url.isValid() || url.isRelative() || url.host().isEmpty())
                return QCoreApplication::translate("ToolsCommand",
                                                   "\"%1\" is not a valid server address")
                    .arg(*arguments.server);
        } else if (text.startsWith(u'-')) {
            return QCoreApplication::translate("ToolsCommand", "Unknown option \"%1\"").arg(text);
        } else if (actionGiven) {
            return QCoreApplication::translate(
                "ToolsCommand", "Only one of status, install and reinstall may be given");
        } else if (text == u"status" || text == u"install" || text == u"reinstall") {
            actionGiven = true;
            arguments.action = text == u"status"    ? Action::status
                               : text == u"install" ? Action::install
                                                    : Action::reinstall;
        } else {
            return QCoreApplication::translate("ToolsCommand", "Unknown action \"%1\"").arg(text);
        }
    }
    return std::nullopt;
}

// One line per tool; true when all three are in place.
bool printStatus(const CliContext& context, const InstallationManager& installer) {
    const ToolLocator locator(installer.searchPlaces());
    bool allPresent = true;
    for (ExternalTool tool : allExternalTools) {
        // Pads shorter names to nine characters so that the next column lines up; a longer name is
        // not cut.
        const QString name = toolName(tool).leftJustified(9);
        const QString stored = ToolLocator::storedPath(tool);
        // A usable stored path counts as in place even when the tool does not tell its version;
        // the parentheses are then left out.
        if (ToolLocator::isUsable(stored)) {
            const QString version = versionOf(tool, stored);
            context.out << name << stored
                        << (version.isEmpty() ? QString() : u"  ("_s + version + u')') << Qt::endl;
            continue;
        }
        // Also reached for a copy the locator can find: until it is adopted its path is not
        // stored, so the status remains a failure.
        allPresent = false;
        if (const auto found = locator.findInstalled(tool))
            context.out << name
                        << QCoreApplication::translate(
                               "ToolsCommand",
                               "not set up; found %1 (adopted by 'ovalith tools install')")
                               .arg(*found)
                        << Qt::endl;
        else if (stored.isEmpty())
            context.out << name << u"missing"_s << Qt::endl;
        else
            context.out << name
                        << QCoreApplication::translate("ToolsCommand",
                                                       "missing (\"%1\" is not an executable)")
                               .arg(stored)
                        << Qt::endl;
    }
    return allPresent;
}

// Shows the installer's state as one line, redrawn in place on a terminal and otherwise printed
// only when it has moved on enough. It keeps references to the context and the installer, so both
// must outlive it.
class ProgressLine {
public:
    ProgressLine(const CliContext& context, const InstallationManager& installer,
                 QString label = QCoreApplication::translate("ToolsCommand", "Downloading tools: "))
        : m_context(context), m_installer(installer), m_label(std::move(label)) {}

    void update() {
        using K = InstallationManager::State::Kind;
        const auto state = m_installer.state();
        QString line;
        // Idle shares the percentage text with installing. Done and error draw nothing, since
        // `run` reports the outcome itself after `end`.
        if (state.kind == K::installing || state.kind == K::idle)
            line = m_label + InstallerFace::percentText(m_installer.overallProgress());
        else if (state.kind == K::validating)
            line = QCoreApplication::translate("ToolsCommand", "Checking and unpacking tools");
        else
            return;
        if (m_context.outIsTerminal) {
            // The carriage return goes back to the first column and ESC [K erases the rest, so a
            // shorter text leaves no tail of a longer one. Without a newline the text needs the
            // explicit flush to show at once.
            m_context.out << "\r\x1b[K" << line;
            m_context.out.flush();
            m_drawn = true;
            return;
        }
        // Plain output: a line per step of 10% and per phase, not per packet.
        const int tenth = int(m_installer.overallProgress() * 10);
        // A progress of 0.42 gives tenth 4, and nothing more is printed until 0.5 gives 5. A
        // change of phase prints whatever the tenth is, and validating prints once because its
        // progress is not compared.
        if (state.kind != m_lastKind || (state.kind == K::installing && tenth != m_lastTenth)) {
            m_context.out << line << Qt::endl;
            m_lastKind = state.kind;
            m_lastTenth = tenth;
        }
    }
    // Erases the live line so that the next text starts on an empty one. Plain lines ended with a
    // newline and need nothing.
    void end() {
        if (m_drawn) {
            m_context.out << "\r\x1b[K";
            m_context.out.flush();
        }
    }

private:
    const CliContext& m_context;
    const InstallationManager& m_installer;
    QString m_label;
    bool m_drawn = false;
    // Starts as done, a state `update` never prints, so the first state that has a line differs
    // from it and is printed.
    InstallationManager::State::Kind m_lastKind = InstallationManager::State::Kind::done;
    int m_lastTenth = -1;
};

bool isOver(const InstallationManager& installer) {
    using K = InstallationManager::State::Kind;
    const auto kind = installer.state().kind;
    return kind == K::done || kind == K::error;
}

} // namespace

// Runs the tool and takes the first line of its output that is not blank, trimmed and cut to 100
// characters. This blocks the caller: a tool that hangs costs up to five seconds, and up to one
// more after the kill.
QString versionOf(ExternalTool tool, const QString& path) {
    QProcess process;
    process.setProgram(path);
    process.setArguments({tool == ExternalTool::ffmpeg ? u"-version"_s : u"--version"_s});
    // Merged, so that a version written to standard error is found as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // Also false when the program could not be started. The second wait gives a killed process
    // time to end before its QProcess is destroyed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    // A crash or a non-zero exit counts as no answer, which keeps an error message from being
    // shown as a version.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            return QString::fromUtf8(line.trimmed()).left(100);
    return {};
}

int run(const CliContext& context) {
    return run(context, InstallationManager::shared());
}

int run(const CliContext& context, InstallationManager& installer) {
    Arguments arguments;
    if (auto problem = parse(context.arguments, arguments)) {
        context.err << u"ovalith tools: "_s << *problem << Qt::endl;
        return exitUsage;
    }
    // Checked before the action, so `install --help` installs nothing.
    if (arguments.help) {
        context.out << help();
        return exitSuccess;
    }
    if (arguments.action == Action::status)
        return printStatus(context, installer) ? exitSuccess : exitFailure;

    // Set before the installer is asked below which way it can install. A status run has returned
    // by now, so an address given with it is checked but not used.
    if (arguments.server)
        PreferenceStore::setOverride(prefs::installer::toolServerURL.keyString(),
                                     *arguments.server);

    // Without a download server the distribution's packages are the way, when PackageKit runs.
    const bool throughPackageKit =
        arguments.action == Action::install && installer.canInstallWithPackageKit();
    // Holds for install only: reinstall calls `reinstall` whatever the installer says about
    // PackageKit.
    if (throughPackageKit)
        context.out << QCoreApplication::translate(
                           "ToolsCommand",
                           "Installing %1 with PackageKit; the system may ask for authorisation.")
                           .arg(installer.missingPackages().join(u", "_s))
                    << Qt::endl;
    ProgressLine progress(context, installer,
                          throughPackageKit
                              ? QCoreApplication::translate("ToolsCommand", "Installing packages: ")
                              : QCoreApplication::translate("ToolsCommand", "Downloading tools: "));
    // The loop is the context object of both connections, so they end with it when this function
    // returns, while the installer may live on. It is declared after `progress` and thus destroyed
    // first, so no signal can reach a progress line that is gone.
    QEventLoop loop;
    QObject::connect(&installer, &InstallationManager::overallProgressChanged, &loop,
                     [&] { progress.update(); });
    QObject::connect(&installer, &InstallationManager::stateChanged, &loop, [&] {
        progress.update();
        if (isOver(installer))
            loop.quit();
    });
    // Only asks for the cancellation; the loop goes on until the installer's state is done or
    // error.
    InterruptWatcher interrupt([&](int) { installer.cancelDownloads(); });

    if (throughPackageKit)
        installer.installWithPackageKit();
    else if (arguments.action == Action::reinstall)
        installer.reinstall();
    else
        installer.installMissing();
    // The call above may already have reached done or error. Its quit() then came before exec()
    // and had no effect, so entering the loop now could wait for a change that never comes.
    if (!isOver(installer))
        loop.exec();
    progress.end();

    // The tools are listed after an error too, since some may be in place, but the exit status is
    // a failure whatever the list shows.
    if (installer.state().kind == InstallationManager::State::Kind::error) {
        context.err << u"ovalith tools: "_s << installer.state().errorDescription << Qt::endl;
        printStatus(context, installer);
        return exitFailure;
    }
    context.out << QCoreApplication::translate("ToolsCommand", "Tools installed.") << Qt::endl;
    return printStatus(context, installer) ? exitSuccess : exitFailure;
}

} // namespace ToolsCommand
