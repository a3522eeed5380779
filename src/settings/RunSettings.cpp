/*
 * Fills a RunSettings by reading one preference after another; the job count alone is
 * range-checked, the rest are taken as read.
 */
#include "settings/RunSettings.h"

#include "settings/Preferences.h"

RunSettings RunSettings::fromPreferences() {
    RunSettings settings;
    // Filled by position, in the order ToolPaths declares its members: all three are QString, so a
    // swapped pair would still compile.
    settings.tools = {prefs::runner::ffmpegPath.read(), prefs::runner::pngquantPath.read(),
                      prefs::runner::gifskiPath.read()};
    settings.hardwareAcceleration = prefs::runner::hardwareAccelerationEnabled.read();
    settings.codec = prefs::encodingCodec.read();
    settings.targetFPS = prefs::targetVideoFPS.read();
    settings.retainImageMetadata = prefs::retainImageMetadata.read();
    settings.retainCreationDate = prefs::retainCreationDate.read();
    settings.copyOutputFilesToClipboard = prefs::copyOutputFilesToClipboard.read();
    settings.confettiEnabled = prefs::confettiEnabled.read();
    // A hand-edited value outside the range counts as automatic.
    const qint64 jobs = prefs::maxConcurrentJobs.read();
    // Compared as 64 bits before narrowing: cast first, 4294967298 would become 2. A stored -1
    // gives 0.
    settings.maxConcurrentJobs = jobs >= 0 && jobs <= prefs::mostConcurrentJobs ? int(jobs) : 0;
    return settings;
}
