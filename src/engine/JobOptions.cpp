/*
 * Copies the stored main window preferences into a fresh JobOptions, so later preference changes
 * do not reach it.
 */
#include "engine/JobOptions.h"

#include "settings/Preferences.h"

JobOptions JobOptions::fromMainWindowPreferences() {
    // Audio presence, fps, transparency, start and end times and setUp keep their defaults here; a
    // caller that needs others sets them afterwards.
    JobOptions options;
    options.removeInputFile = prefs::removeFileAfterCompress.read();
    options.imageQuality = prefs::imageQuality.read();
    options.imageFormat = prefs::outputImageFormat.read();
    options.imageDimension = prefs::imageDimension.read();
    options.videoQuality = prefs::videoQuality.read();
    options.videoDimension = prefs::videoDimension.read();
    options.gifConversionQuality = prefs::videoGifQuality.read();
    options.gifConversionDimension = prefs::videoGifDimension.read();
    options.gifCompressionQuality = prefs::gifQuality.read();
    options.gifCompressionDimension = prefs::gifDimension.read();
    options.videoFormat = prefs::outputFormat.read();
    options.removeAudio = prefs::removeAudio.read();
    return options;
}
