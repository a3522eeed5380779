/*
 * Builds the option sets that jobs start from, each a fresh value filled from the preferences at
 * the moment of the call. Nothing is cached here, so a preference changed later shows only in sets
 * built afterwards. The drop zone and opened-file sets start from the shared background video
 * values and then overwrite fields, while the main window's set starts from a plain OptionSet.
 */
#include "settings/OptionSources.h"

#include "settings/Preferences.h"

namespace OptionSources {

// Leaves `hasAudio`, `preserveTransparency` and `fps` as a new OptionSet has them, since it
// doesn't go through backgroundVideoDefaults().
OptionSet mainWindow() {
    OptionSet options;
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
    options.outputFolder = prefs::outputFolder.read();
    options.customOutputFolder = prefs::customOutputFolder.read();
    options.outputFileNameFormat = prefs::outputFileNameFormat.read();
    options.targetSize = prefs::targetSize.read();
    return options;
}

// Reads no preference and returns a whole new set, so callers take it first: assigning it later
// would wipe out the fields they had already filled.
OptionSet backgroundVideoDefaults() {
    OptionSet options;
    options.hasAudio = true;
    options.preserveTransparency = false;
    options.fps = 30;
    return options;
}

OptionSet dropZone() {
    // Read once and kept, so a settings change halfway through can't mix the two sources in one
    // set.
    const bool custom =
        prefs::dropZoneCompressionSettingsType.read() == DropZoneCompressSettingsType::custom;
    OptionSet options = backgroundVideoDefaults();
    options.imageQuality = custom ? prefs::dropZoneImageQuality.read() : prefs::imageQuality.read();
    options.imageFormat =
        custom ? prefs::dropZoneImageFormat.read() : prefs::outputImageFormat.read();
    options.imageDimension =
        custom ? prefs::dropZoneImageDimension.read() : prefs::imageDimension.read();
    options.videoQuality = custom ? prefs::dropZoneVideoQuality.read() : prefs::videoQuality.read();
    options.videoFormat = custom ? prefs::dropZoneVideoFormat.read() : prefs::outputFormat.read();
    options.videoDimension =
        custom ? prefs::dropZoneVideoDimension.read() : prefs::videoDimension.read();
    options.removeAudio = custom ? prefs::dropZoneRemoveAudio.read() : prefs::removeAudio.read();
    options.gifCompressionQuality =
        custom ? prefs::dropZoneGifQuality.read() : prefs::gifQuality.read();
    options.gifCompressionDimension =
        custom ? prefs::dropZoneGifDimension.read() : prefs::gifDimension.read();
    // With custom settings this repeats the key used for `gifCompressionQuality`; otherwise the
    // two can differ, as when `gifQuality` is low and `videoGifQuality` is high.
    options.gifConversionQuality =
        custom ? prefs::dropZoneGifQuality.read() : prefs::videoGifQuality.read();
    options.gifConversionDimension =
        custom ? prefs::dropZoneGifDimension.read() : prefs::videoGifDimension.read();
    options.outputFolder = custom ? prefs::dropZoneOutputFolder.read() : prefs::outputFolder.read();
    options.customOutputFolder =
        custom ? prefs::dropZoneCustomOutputFolder.read() : prefs::customOutputFolder.read();
    options.removeInputFile = custom ? prefs::dropZoneRemoveFileAfterCompression.read()
                                     : prefs::removeFileAfterCompress.read();
    // Taken from the shared key even when the settings are custom.
    options.outputFileNameFormat = prefs::outputFileNameFormat.read();
    // "Last used settings" are the main window's, its target size included.
    options.targetSize = custom ? TargetSize() : prefs::targetSize.read();
    return options;
}

// Fields not assigned here or in backgroundVideoDefaults(), such as the formats, dimensions,
// output folder and target size, keep OptionSet's own defaults, whatever the preferences hold.
OptionSet openedFile() {
    OptionSet options = backgroundVideoDefaults();
    options.imageQuality = ImageQuality::high;
    options.gifCompressionQuality = VideoQuality::Kind::high;
    options.videoQuality = VideoQuality::Kind::high;
    // Copies the field, so it has to come after `videoQuality` is set.
    options.gifConversionQuality = options.videoQuality;
    options.outputFileNameFormat = prefs::outputFileNameFormat.read();
    options.removeInputFile = prefs::removeFileAfterCompress.read();
    return options;
}

} // namespace OptionSources
