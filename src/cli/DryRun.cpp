/*
 * Previews a run without starting it. One function fills gaps in the tool paths with overrides in
 * the preference store; the other reads the run settings once, then turns each job into a plan,
 * with the main window's queue as builder. Plans go to the output as JSON lines or as text,
 * followed by a summary, and the exit status depends on how many inputs the caller had already
 * refused.
 */
#include "cli/DryRun.h"

#include "cli/JobJson.h"
#include "cli/JobPlan.h"
#include "engine/JobQueue.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace DryRun {

namespace {

QString storedPathKey(ExternalTool tool) {
    switch (tool) {
    case ExternalTool::ffmpeg:
        return prefs::runner::ffmpegPath.keyString();
    case ExternalTool::pngquant:
        return prefs::runner::pngquantPath.keyString();
    case ExternalTool::gifski:
        return prefs::runner::gifskiPath.keyString();
    }
    return {};
}

} // namespace

void adoptInstalledToolsForThisRun() {
    const ToolLocator locator;
    for (ExternalTool tool : allExternalTools) {
        // A usable stored path wins over an installed copy found by the locator. A tool that is
        // not found either gets no override.
        if (ToolLocator::isStoredPathUsable(tool))
            continue;
        if (const auto found = locator.findInstalled(tool))
            PreferenceStore::setOverride(storedPathKey(tool), *found);
    }
}

int showPlans(const CliContext& context, const QList<JobPtr>& jobs, bool json, int refused) {
    const JobQueue& builder = JobQueue::mainWindow();
    const RunSettings settings = RunSettings::fromPreferences(); // as the run would read them
    for (const JobPtr& job : jobs) {
        const JobPlan plan = JobPlan::of(*job, builder, settings);
        if (json)
            context.out << JobJson::line(plan.json()) << u'\n';
        else
            context.out << plan.text();
    }
    // The two counts are separate: 3 planned jobs and 1 refused input give "jobs" 3 and "failed"
    // 1.
    if (json)
        context.out << JobJson::line({{u"type"_s, u"summary"_s},
                                      {u"dryRun"_s, true},
                                      {u"jobs"_s, int(jobs.size())},
                                      {u"failed"_s, refused}})
                    << u'\n';
    else
        // English keeps its singular as a text of its own; translations give every plural form.
        context.out << (jobs.size() == 1
                            ? QCoreApplication::translate(
                                  "DryRun", "%n job would run; nothing was written.", nullptr, 1)
                            : QCoreApplication::translate("DryRun",
                                                          "%n jobs would run; nothing was written.",
                                                          nullptr, int(jobs.size())))
                    << u'\n';
    context.out.flush();
    // One refused input is enough for the failing status, even when the plans of all other inputs
    // were printed.
    return refused == 0 ? exitSuccess : exitFailure;
}

} // namespace DryRun
