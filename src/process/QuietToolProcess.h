#pragma once

#include "process/CommandlineHelper.h"

#include <QByteArray>

#include <optional>

// Runs a tool whose output nobody follows, the lean way: standard input and output on the null
// device, standard error into an unnamed file in memory, and the waiting thread asleep on the
// process itself until the tool ends or someone asks it to stop. A run of small pictures starts
// a tool every few tens of milliseconds; QProcess's pipes, notifiers and event loop cost the
// waiting thread about 0.55 ms a tool, this about 0.4 ms.
namespace QuietToolProcess {

struct Result {
    ProcessOutcome outcome; // without the error lines, which the caller picks from the tail
    QByteArray errorTail;   // the end of what the tool wrote on standard error; read only
                            // when it did not succeed
};

// Null when this system lacks what the quiet way needs (process file descriptors, files in
// memory); the caller then runs the tool through QProcess.
// Only the callbacks' `started`, `shouldStop` and `killGraceMs` are used.
std::optional<Result> run(const BuiltCommand& command,
                          const CommandlineHelper::Callbacks& callbacks);

} // namespace QuietToolProcess
