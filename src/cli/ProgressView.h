#pragma once

#include "cli/CliCommand.h"

#include <QString>

class JobQueue;

// The running job and its progress while `ovalith compress` works. On a terminal it is one line
// redrawn in place; it goes to standard output when that is the terminal, else to standard
// error when that is one (so `ovalith compress ... > results.txt` still shows it). With neither
// a terminal it is plain lines on standard output, one per change of status, unless the output
// is for a program (--json), which then gets nothing but its objects.
class ProgressView {
public:
    ProgressView(const CliContext& context, const JobQueue& manager, bool outputIsForPrograms);

    void update();
    void endLine(); // clears the live line before results are printed

private:
    enum class Mode { none, liveOnOut, liveOnErr, plainLines };

    const CliContext& m_context;
    const JobQueue& m_manager;
    Mode m_mode = Mode::none;
    bool m_drawn = false;
    QString m_lastLine;
};
