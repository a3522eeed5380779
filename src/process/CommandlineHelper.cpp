/*
 * Runs one external tool to its end in the calling thread and turns the way it ended into a
 * `ProcessOutcome` and an error sentence. `runProcess` first tries the quiet route when no output
 * callback is set, and otherwise drives a QProcess with a local event loop. On both routes stderr
 * goes through an `ErrorTail`, whose lines are copied into the outcome only on failure. A stop
 * request from another thread sets a flag at once and is carried out by the loop of the waiting
 * thread.
 */
#include "process/CommandlineHelper.h"

#include "process/QuietToolProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ErrorTail {
public:
    // Only complete lines are passed on; the rest waits for the next chunk, so a UTF-8 character
    // split between two chunks is decoded whole. "a\rb\rErr" yields "a" and "b" and keeps "Err"
    // pending.
    void add(const QByteArray& chunk) {
        m_pending += chunk;
        // ffmpeg redraws its status line with carriage returns; treat them as line ends.
        m_pending.replace('\r', '\n');
        const qsizetype lastBreak = m_pending.lastIndexOf('\n');
        if (lastBreak < 0) {
            // Output that never breaks a line would grow without bound, so only its last 4096
            // bytes are kept.
            if (m_pending.size() > 4096)
                m_pending = m_pending.right(4096);
            return;
        }
        takeLastLine(m_pending.left(lastBreak));
        m_pending = m_pending.mid(lastBreak + 1);
    }
    QString lastLine() {
        flush();
        return m_recent.isEmpty() ? QString() : m_recent.last();
    }
    QStringList recentLines() {
        flush();
        return m_recent;
    }

private:
    // The reason a tool gives is seldom its very last line ("Conversion failed!"), but it is
    // among the last few.
    static constexpr qsizetype keptLines = 40;

    // Turns an unfinished last line into a full one, so it should run only after all output has
    // been added; text arriving later would start a new line.
    void flush() {
        if (!m_pending.trimmed().isEmpty()) {
            takeLastLine(m_pending);
            m_pending.clear();
        }
    }
    void takeLastLine(const QByteArray& text) {
        const QList<QByteArray> lines = text.split('\n');
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty())
                continue;
            m_recent.append(QString::fromUtf8(line));
            if (m_recent.size() > keptLines)
                m_recent.removeFirst();
        }
    }

    QByteArray m_pending;
    QStringList m_recent;
};

// A tool run through QProcess lives in the waiting thread: a stop asked for from elsewhere is
// carried out there, by its event loop.
class QtProcessHandle final : public QObject, public ProcessHandle {
public:
    QtProcessHandle(QProcess& process, int killGraceMs)
        : m_process(process), m_killGraceMs(killGraceMs) {}

    // The flag is set in the caller's thread, before the queued call runs. The outcome therefore
    // counts as stopped even if the tool ends by itself in between.
    void requestTerminate() override {
        m_requested = true;
        QMetaObject::invokeMethod(
            this, [this] { terminate(); }, Qt::QueuedConnection);
    }

private:
    void terminate() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        QTimer::singleShot(m_killGraceMs, this, [this] {
            if (m_process.state() != QProcess::NotRunning)
                m_process.kill();
        });
    }

    QProcess& m_process;
    int m_killGraceMs;
};

} // namespace

QString ProcessOutcome::failureMessage(const QString& program) const {
    const QString tool = QFileInfo(program).fileName();
    if (launchError)
        return *launchError;
    // Tested before `crashed`, because a tool stopped on request often ends by a signal and would
    // otherwise be reported as a crash.
    if (terminated)
        return QCoreApplication::translate("CommandlineHelper", "Compression stopped");
    // SIGXFSZ is what a tool gets at a file size limit: that limit is the cause to name.
    if (crashed && exitCode == SIGXFSZ)
        return QCoreApplication::translate(
                   "CommandlineHelper",
                   "%1 was stopped: The file size limit was reached (signal %2)")
            .arg(tool)
            .arg(exitCode);
    QString message =
        crashed ? QCoreApplication::translate("CommandlineHelper", "%1 was stopped by signal %2")
                      .arg(tool)
                      .arg(exitCode)
                : QCoreApplication::translate("CommandlineHelper", "%1 failed with exit status %2")
                      .arg(tool)
                      .arg(exitCode);
    if (!lastErrorLine.isEmpty())
        message += u": "_s + lastErrorLine;
    return message;
}

QString ProcessOutcome::failureMessage(const BuiltCommand& command) const {
    // After a crash `exitCode` holds a signal number: signal 9 must not be explained with the
    // message for exit status 9.
    if (!launchError && !terminated && !crashed) {
        if (const auto it = command.exitMessages.constFind(exitCode);
            it != command.exitMessages.cend())
            return *it;
    }
    return failureMessage(command.program);
}

namespace CommandlineHelper {

ProcessOutcome runProcess(const BuiltCommand& command, const Callbacks& callbacks) {
    if (command.program.isEmpty()) {
        ProcessOutcome outcome;
        outcome.launchError = QCoreApplication::translate("CommandlineHelper",
                                                          "No program is configured for this tool");
        return outcome;
    }
    ErrorTail tail;
    const auto withErrorLines = [&tail](ProcessOutcome outcome) {
        if (!outcome.succeeded()) {
            outcome.lastErrorLine = tail.lastLine();
            outcome.recentErrorLines = tail.recentLines();
        }
        return outcome;
    };

    // Output nobody follows is not read while the tool runs; standard output is then dropped,
    // as it would have been anyway.
    if (!callbacks.standardOutput && !callbacks.standardError) {
        // An empty result means the quiet route did not run the tool, and the QProcess route below
        // takes over.
        if (auto quiet = QuietToolProcess::run(command, callbacks)) {
            tail.add(quiet->errorTail);
            return withErrorLines(quiet->outcome);
        }
    }

    ProcessOutcome outcome;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!command.environment.isEmpty()) {
        // A process environment set on QProcess replaces the inherited one, so the additions go on
        // top of a full copy.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = command.environment.cbegin(); it != command.environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
    }
    // As on the quiet route: the tool dies with the thread that started it, SIGKILL included.
    const pid_t parent = ::getpid();
    // Runs in the child before the tool is executed. If the parent died before prctl took effect,
    // no signal would ever come; the changed parent id reveals that, and the child exits.
    process.setChildProcessModifier([parent] {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
    });

    // Declared after `process`, the loop and the handle are destroyed before it, so no connected
    // lambda or kill timer outlives what it refers to.
    QEventLoop loop;
    QtProcessHandle handle(process, callbacks.killGraceMs);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        if (callbacks.standardOutput)
            callbacks.standardOutput(chunk);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        const QByteArray chunk = process.readAllStandardError();
        tail.add(chunk);
        if (callbacks.standardError)
            callbacks.standardError(chunk);
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);

    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        outcome.launchError =
            QCoreApplication::translate("CommandlineHelper", "Could not start %1: %2")
                .arg(command.program, process.errorString());
        return outcome;
    }
    if (callbacks.started)
        callbacks.started(&handle);
    // Asked after the handle has been given out, so a stop decided earlier, when there was no
    // handle to call, still reaches the tool.
    if (callbacks.shouldStop && callbacks.shouldStop())
        handle.requestTerminate();
    // The tool may have ended already. `finished` would then have come before the loop ran, its
    // quit would be lost, and exec would never return.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Withdraws the handle while it still exists, and before the stop flag is read into the
    // outcome.
    if (callbacks.started)
        callbacks.started(nullptr);

    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    outcome.terminated = handle.terminateRequested();
    // Whatever is still buffered belongs to the tool's last words.
    if (const QByteArray rest = process.readAllStandardOutput();
        !rest.isEmpty() && callbacks.standardOutput)
        callbacks.standardOutput(rest);
    if (const QByteArray rest = process.readAllStandardError(); !rest.isEmpty()) {
        tail.add(rest);
        if (callbacks.standardError)
            callbacks.standardError(rest);
    }
    // Comes after the leftover stderr has been added, since collecting the lines closes the last
    // unfinished one.
    return withErrorLines(outcome);
}

} // namespace CommandlineHelper
