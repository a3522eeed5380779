#pragma once

#include "engine/BuiltCommand.h"

#include <QObject>
#include <QProcess>

#include <functional>
#include <optional>

// What happened to one tool process.
struct ProcessOutcome {
    std::optional<QString> launchError; // the process never ran
    bool crashed = false;               // ended by a signal
    int exitCode = 0;                   // exit status, or the signal number when crashed
    bool terminated = false;            // stopped on request
    // What the tool said on stderr, kept only when it did not succeed:
    QString lastErrorLine;        // the last non-empty line
    QStringList recentErrorLines; // the last few non-empty lines, oldest first

    bool succeeded() const { return !launchError && !crashed && exitCode == 0 && !terminated; }
    // A sentence for the job's error, naming the tool, its status and its last words.
    QString failureMessage(const QString& program) const;
    // The same, but a status the command knows by name is explained in its own words.
    QString failureMessage(const BuiltCommand& command) const;
};

// Lets another thread stop a running tool. Lives in the thread that runs the process; other
// threads call requestTerminate() through a queued call.
class ProcessHandle : public QObject {
    Q_OBJECT
public:
    explicit ProcessHandle(QProcess& process) : m_process(process) {}
    Q_INVOKABLE void requestTerminate();
    bool terminateRequested() const { return m_requested; }

private:
    QProcess& m_process;
    bool m_requested = false;
};

namespace CommandlineHelper {

struct Callbacks {
    std::function<void(const QByteArray&)> standardOutput; // each chunk as it arrives
    std::function<void(const QByteArray&)> standardError;
    std::function<void(ProcessHandle*)> started; // the handle is valid until the process ends
    std::function<bool()> shouldStop;            // checked once the tool has started
};

// Launches the command and waits for it in the calling thread, which needs no event loop of
// its own: a local one runs while the tool works so its output is handled as it arrives.
ProcessOutcome runProcess(const BuiltCommand& command, const Callbacks& callbacks = {});

} // namespace CommandlineHelper
