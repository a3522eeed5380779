/*
 * Builds image jobs with default options and runs them on a queue of their own, with the tool
 * paths taken from the search path.
 */
#include "support/ImageJobs.h"

#include "engine/JobQueue.h"
#include "settings/Preferences.h"

#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace ImageJobs {

JobPtr imageJob(const QString& input, ImageQuality quality, ImageFormat format,
                ImageDimension dimension) {
    return std::make_shared<Job>(QUrl::fromLocalFile(input),
                                 ImageOutput{quality, format, dimension}, OutputFolder::same,
                                 QString(), QString(), false);
}

void useRealTools() {
    // findExecutable gives an empty string when the tool is not installed, and that is then
    // written.
    prefs::runner::ffmpegPath.write(QStandardPaths::findExecutable(u"ffmpeg"_s));
    prefs::runner::pngquantPath.write(QStandardPaths::findExecutable(u"pngquant"_s));
}

void runToEnd(const QList<JobPtr>& jobs) {
    JobQueue manager;
    manager.addJobs(jobs);
    QSignalSpy finished(&manager, &JobQueue::runFinished);
    ASSERT_TRUE(manager.run());
    // Spins the event loop for up to two minutes; a failed ASSERT leaves only this function, so
    // the calling test goes on.
    ASSERT_TRUE(finished.wait(120000));
}

} // namespace ImageJobs
