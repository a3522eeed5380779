#include "engine/CommandlineHelper.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tools that ignore SIGTERM get SIGKILL after this long.
constexpr int killGraceMs = 5000;

class ErrorTail {
public:
    void add(const QByteArray& chunk) {
        m_pending += chunk;
        // ffmpeg redraws its status line with carriage returns; treat them as line ends.
        m_pending.replace('\r', '\n');
        const qsizetype lastBreak = m_pending.lastIndexOf('\n');
        if (lastBreak < 0) {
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

// Where a tool's standard error goes when nobody follows it as it comes: an unnamed file in
// memory, read once the tool has ended. A tool that talks a lot (ffmpeg writes some sixty
// lines for one small picture) would otherwise wake this thread for each line, and each
// wake-up is time the tool and the next job wait for on a busy machine.
class QuietErrorFile {
public:
    explicit QuietErrorFile(bool wanted)
        : m_fd(wanted ? ::memfd_create("ovalith-tool-stderr", MFD_CLOEXEC) : -1) {
        // The tool's side opens it by its /proc name: without /proc (some containers) the
        // output goes through a pipe after all.
        if (m_fd >= 0) {
            const int check = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CLOEXEC);
            if (check < 0) {
                ::close(m_fd);
                m_fd = -1;
            } else {
                ::close(check);
            }
        }
    }
    ~QuietErrorFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QuietErrorFile(const QuietErrorFile&) = delete;
    QuietErrorFile& operator=(const QuietErrorFile&) = delete;

    // The name the tool's standard error is opened by, or empty when the file was not wanted or
    // could not be made (the output then goes through a pipe as usual).
    QString path() const { return m_fd < 0 ? QString() : u"/proc/self/fd/%1"_s.arg(m_fd); }

    // The end of what the tool wrote: enough for the error tail's lines.
    QByteArray tail() const {
        constexpr off_t kept = 64 * 1024;
        struct stat info {};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size <= 0)
            return {};
        const off_t from = info.st_size > kept ? info.st_size - kept : 0;
        QByteArray text(static_cast<qsizetype>(info.st_size - from), Qt::Uninitialized);
        const ssize_t read = ::pread(m_fd, text.data(), static_cast<size_t>(text.size()), from);
        text.truncate(read > 0 ? read : 0);
        if (from > 0) // the cut falls inside a line: start at the next whole one
            text.remove(0, text.indexOf('\n') + 1);
        return text;
    }

private:
    int m_fd = -1;
};

} // namespace

void ProcessHandle::requestTerminate() {
    m_requested = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    QTimer::singleShot(killGraceMs, this, [this] {
        if (m_process.state() != QProcess::NotRunning)
            m_process.kill();
    });
}

QString ProcessOutcome::failureMessage(const QString& program) const {
    const QString tool = QFileInfo(program).fileName();
    if (launchError)
        return *launchError;
    if (terminated)
        return u"Compression stopped"_s;
    QString message = crashed ? u"%1 was stopped by signal %2"_s.arg(tool).arg(exitCode)
                              : u"%1 failed with exit status %2"_s.arg(tool).arg(exitCode);
    if (!lastErrorLine.isEmpty())
        message += u": "_s + lastErrorLine;
    return message;
}

QString ProcessOutcome::failureMessage(const BuiltCommand& command) const {
    if (!launchError && !terminated && !crashed) {
        if (const auto it = command.exitMessages.constFind(exitCode);
            it != command.exitMessages.cend())
            return *it;
    }
    return failureMessage(command.program);
}

namespace CommandlineHelper {

ProcessOutcome runProcess(const BuiltCommand& command, const Callbacks& callbacks) {
    ProcessOutcome outcome;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardInputFile(QProcess::nullDevice());

    // Output nobody follows is not read while the tool runs; standard output is then dropped,
    // as it would have been anyway.
    const QuietErrorFile quietErrors(!callbacks.standardOutput && !callbacks.standardError);
    const bool quiet = !quietErrors.path().isEmpty();
    if (quiet) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(quietErrors.path());
    }

    ErrorTail tail;
    QEventLoop loop;
    ProcessHandle handle(process);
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

    if (command.program.isEmpty()) {
        outcome.launchError = u"No program is configured for this tool"_s;
        return outcome;
    }
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        outcome.launchError =
            u"Could not start %1: %2"_s.arg(command.program, process.errorString());
        return outcome;
    }
    if (callbacks.started)
        callbacks.started(&handle);
    if (callbacks.shouldStop && callbacks.shouldStop())
        handle.requestTerminate();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (callbacks.started)
        callbacks.started(nullptr);

    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    outcome.terminated = handle.terminateRequested();
    if (quiet) {
        // What a tool says is only shown when it failed: otherwise it is not even read.
        if (!outcome.succeeded())
            tail.add(quietErrors.tail());
    } else {
        // Whatever is still buffered belongs to the tool's last words.
        if (const QByteArray rest = process.readAllStandardOutput();
            !rest.isEmpty() && callbacks.standardOutput)
            callbacks.standardOutput(rest);
        if (const QByteArray rest = process.readAllStandardError(); !rest.isEmpty()) {
            tail.add(rest);
            if (callbacks.standardError)
                callbacks.standardError(rest);
        }
    }
    if (!outcome.succeeded()) {
        outcome.lastErrorLine = tail.lastLine();
        outcome.recentErrorLines = tail.recentLines();
    }
    return outcome;
}

} // namespace CommandlineHelper
