#include "process/QuietToolProcess.h"

#include "process/ToolLaunch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::Literals::StringLiterals;

namespace {

int pidfdOpen(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

// Unlike kill(), never reaches another process that took the number over.
void pidfdSignal(int pidfd, int signal) {
    ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

bool haveProcessDescriptors() {
    static const bool have = [] {
        const int self = pidfdOpen(::getpid());
        if (self < 0)
            return false;
        ::close(self);
        return true;
    }();
    return have;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The end of what the tool wrote: enough for the error tail's lines.
QByteArray tailOf(int fd) {
    constexpr off_t kept = 64 * 1024;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0)
        return {};
    const off_t from = info.st_size > kept ? info.st_size - kept : 0;
    QByteArray text(static_cast<qsizetype>(info.st_size - from), Qt::Uninitialized);
    const ssize_t got = ::pread(fd, text.data(), static_cast<size_t>(text.size()), from);
    text.truncate(got > 0 ? got : 0);
    if (from > 0) // the cut falls inside a line: start at the next whole one
        text.remove(0, text.indexOf('\n') + 1);
    return text;
}

// A stop may be asked for from any thread while the tool runs: the signal goes at once, and the
// waiting thread is woken to give the tool its grace time before SIGKILL.
class SpawnedTool final : public ProcessHandle {
public:
    SpawnedTool(int pidfd, int wakeFd) : m_pidfd(pidfd), m_wakeFd(wakeFd) {}

    void requestTerminate() override {
        m_requested = true;
        pidfdSignal(m_pidfd, SIGTERM); // nothing happens once the tool has been reaped
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }

    // Sleeps until the tool has ended, then reaps it.
    siginfo_t wait(int killGraceMs) {
        QDeadlineTimer killAt(QDeadlineTimer::Forever);
        for (;;) {
            pollfd waited[2] = {{m_pidfd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            // Forever is -1: no timeout.
            const int ready = ::poll(waited, 2, int(killAt.remainingTime()));
            if (ready < 0 && errno != EINTR)
                break; // cannot happen with valid descriptors; reap below, blocking
            if (ready > 0 && waited[0].revents != 0)
                break;
            if (ready > 0 && waited[1].revents != 0) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
                if (killAt.isForever())
                    killAt.setRemainingTime(killGraceMs);
            }
            if (ready == 0 && killAt.hasExpired()) {
                pidfdSignal(m_pidfd, SIGKILL);
                killAt = QDeadlineTimer(QDeadlineTimer::Forever);
            }
        }
        return ToolLaunch::reap(m_pidfd);
    }

private:
    int m_pidfd;
    int m_wakeFd;
};

// What exec would run: a name without a slash is looked up in PATH, as a shell would.
QString resolvedProgram(const QString& program) {
    if (program.contains(u'/'))
        return program;
    return QStandardPaths::findExecutable(program);
}

} // namespace

namespace QuietToolProcess {

std::optional<Result> run(const BuiltCommand& command,
                          const CommandlineHelper::Callbacks& callbacks) {
    if (!haveProcessDescriptors())
        return std::nullopt;
    const Descriptor errors(::memfd_create("ovalith-tool-stderr", MFD_CLOEXEC));
    if (!errors.valid())
        return std::nullopt;

    Result result;
    const auto launchFailed = [&](int error) {
        // Worded as QProcess words it, so a tool that cannot start reads the same either way.
        result.outcome.launchError =
            QCoreApplication::translate("QuietToolProcess", "Could not start %1: execvp: %2")
                .arg(command.program, QString::fromLocal8Bit(std::strerror(error)));
        return result;
    };
    const QString program = resolvedProgram(command.program);
    if (program.isEmpty())
        return launchFailed(ENOENT);

    // QProcess's encoding of the program and its arguments.
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(command.arguments.size()) + 1);
    encoded.push_back(command.program.toLocal8Bit());
    for (const QString& argument : command.arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray& each : encoded)
        argv.push_back(each.data());
    argv.push_back(nullptr);

    // Ovalith's environment with the command's own variables in place of any of the same name.
    std::vector<QByteArray> variables;
    std::vector<char*> envp;
    if (!command.environment.isEmpty()) {
        for (char** each = environ; *each; ++each) {
            const QByteArray entry(*each);
            const QString name = QString::fromLocal8Bit(entry.left(entry.indexOf('=')));
            if (!command.environment.contains(name))
                variables.push_back(entry);
        }
        for (auto it = command.environment.cbegin(); it != command.environment.cend(); ++it)
            variables.push_back((it.key() + u'=' + it.value()).toLocal8Bit());
        for (QByteArray& each : variables)
            envp.push_back(each.data());
        envp.push_back(nullptr);
    }

    const QByteArray path = program.toLocal8Bit();
    const ToolLaunch::Launched launched = ToolLaunch::start(
        path.constData(), argv.data(), errors.get(), envp.empty() ? nullptr : envp.data());
    if (launched.error != 0)
        return launchFailed(launched.error);
    const Descriptor pidfd(launched.pidfd);
    const Descriptor wake(::eventfd(0, EFD_CLOEXEC));
    if (!wake.valid()) { // out of descriptors
        const int error = errno;
        pidfdSignal(pidfd.get(), SIGKILL);
        ToolLaunch::reap(pidfd.get());
        return launchFailed(error);
    }

    SpawnedTool tool(pidfd.get(), wake.get());
    if (callbacks.started)
        callbacks.started(&tool);
    if (callbacks.shouldStop && callbacks.shouldStop())
        tool.requestTerminate();
    const siginfo_t ended = tool.wait(callbacks.killGraceMs);
    if (callbacks.started)
        callbacks.started(nullptr);

    ProcessOutcome& outcome = result.outcome;
    outcome.crashed = ended.si_code == CLD_KILLED || ended.si_code == CLD_DUMPED;
    outcome.exitCode = ended.si_status;
    outcome.terminated = tool.terminateRequested();
    // What a tool says is only shown when it failed: otherwise it is not even read.
    if (!outcome.succeeded())
        result.errorTail = tailOf(errors.get());
    return result;
}

} // namespace QuietToolProcess
