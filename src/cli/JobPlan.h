#pragma once

#include "engine/Job.h"
#include "settings/RunSettings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class JobQueue;

// What a job would do, told without doing it (`ovalith compress --dry-run`): where its result
// would go, by which route, and the tool command line when the route runs a tool. Working it out
// reads the input's header and the preferences; it writes nothing and starts no process.
struct JobPlan {
    QString input;  // the user's file
    QString output; // the result's path as the job names it now
    // "tool", "jpegEncoder", "webpEncoder", "svgProcessor", "tiffProcessor", "transparentExport",
    // or "refused" (an image the run would refuse, with the reason in `notes`)
    QString route;
    QStringList command; // program and arguments; empty for in-process routes
    QStringList notes;   // what the run would say or do differently (a problem, a stand-in)

    static JobPlan of(const Job& job, const JobQueue& builder, const RunSettings& settings);

    // "  /usr/bin/ffmpeg -y -i 'my clip.mov' ...": each argument quoted for a POSIX shell
    // where it needs quoting, so the line can be pasted.
    static QString shellLine(const QStringList& command);

    QJsonObject json() const;
    QString text() const; // a few lines for people
};
