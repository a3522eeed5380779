#pragma once

#include <QByteArrayList>
#include <QTextStream>

// Exit statuses shared by every command.
enum ExitStatus { exitSuccess = 0, exitFailure = 1, exitUsage = 2 };

// What every command gets: its own arguments as raw bytes (file names on Linux need not be
// UTF-8) and the two output streams.
struct CliContext {
    QByteArrayList arguments;
    QTextStream& out;
    QTextStream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
};
