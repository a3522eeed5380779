#pragma once

#include "cli/CliCommand.h"

#include <QHash>
#include <QString>

class JobQueue;

// The running jobs and their progress while `ovalith compress` works. On a terminal it is one
// line redrawn in place: the running job, or with several side by side the jobs finished and
// each running one; it goes to standard output when that is the terminal, else to standard
// error when that is one (so `ovalith compress ... > results.txt` still shows it). With neither
// a terminal it is plain lines on standard output, one per change of a job's status, unless the
// output is for a program (--json), which then gets nothing but its objects.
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
    QString m_lastLine;                       // the live line drawn last
    QHash<const void*, QString> m_lastStatus; // per job, for plain lines
    QString liveLine() const;
};
