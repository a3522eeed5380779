#pragma once

#include "process/BuiltCommand.h"

#include <QString>
#include <QStringList>

#include <atomic>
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

// Lets another thread stop a running tool: SIGTERM at once, SIGKILL if it is still running
// the callbacks' `killGraceMs` later. Valid from the `started` callback that hands it out
// until the one with null; in that time any thread may call requestTerminate().
class ProcessHandle {
public:
    virtual ~ProcessHandle() = default;
    virtual void requestTerminate() = 0;
    bool terminateRequested() const { return m_requested; }

protected:
    std::atomic_bool m_requested = false;
};

namespace CommandlineHelper {

struct Callbacks {
    std::function<void(const QByteArray&)> standardOutput; // each chunk as it arrives
    std::function<void(const QByteArray&)> standardError;
    std::function<void(ProcessHandle*)> started; // the handle is valid until the process ends
    std::function<bool()> shouldStop;            // checked once the tool has started
    int killGraceMs = 5000; // a stopped tool that has not ended this long after gets SIGKILL
};

// Launches the command and waits for it in the calling thread, which needs no event loop of
// its own. A tool whose output is followed runs through QProcess, with a local event loop while
// it works so its output is handled as it arrives; one whose output is not followed is waited
// for without one (QuietToolProcess).
ProcessOutcome runProcess(const BuiltCommand& command, const Callbacks& callbacks = {});

} // namespace CommandlineHelper
