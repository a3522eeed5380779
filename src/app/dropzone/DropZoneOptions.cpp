/*
 * Takes a snapshot of the preferences and turns a URL into a compression job with it. read() picks
 * each choice from either the drop zone's own settings or the main window's; outputTypeFor()
 * matches the file's kind to the relevant options, and jobFor() adds the folder, naming and
 * removal choices. A preference changed later does not reach an options object already read.
 */
#include "app/dropzone/DropZoneOptions.h"

#include "automation/VideoOutputChoice.h"
#include "model/FileType.h"
#include "settings/Preferences.h"

DropZoneOptions DropZoneOptions::read() {
    // Read once, so that one object never mixes the two groups: image quality, for example, comes
    // from dropZoneImageQuality when this is true and from imageQuality otherwise, and the rest
    // follow the same side.
    const bool custom =
        prefs::dropZoneCompressionSettingsType.read() == DropZoneCompressSettingsType::custom;
    DropZoneOptions options;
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
    options.gifQuality = custom ? prefs::dropZoneGifQuality.read() : prefs::gifQuality.read();
    options.gifDimension = custom ? prefs::dropZoneGifDimension.read() : prefs::gifDimension.read();
    // The drop zone's own settings have one set of GIF options; the main window keeps a
    // separate one for videos it turns into GIFs.
    options.videoGifQuality =
        custom ? prefs::dropZoneGifQuality.read() : prefs::videoGifQuality.read();
    options.videoGifDimension =
        custom ? prefs::dropZoneGifDimension.read() : prefs::videoGifDimension.read();
    options.outputFolder = custom ? prefs::dropZoneOutputFolder.read() : prefs::outputFolder.read();
    options.customOutputFolder =
        custom ? prefs::dropZoneCustomOutputFolder.read() : prefs::customOutputFolder.read();
    options.removeInputFile = custom ? prefs::dropZoneRemoveFileAfterCompression.read()
                                     : prefs::removeFileAfterCompress.read();
    // There is no drop zone variant of this setting, so the name format is shared by both modes.
    options.outputFileNameFormat = prefs::outputFileNameFormat.read();
    return options;
}

// An empty result means the kind is not supported; jobFor() passes that on as a null pointer.
std::optional<OutputType> DropZoneOptions::outputTypeFor(const QUrl& url) const {
    switch (FileType::classify(url).kind()) {
    case FileType::Kind::gif:
        return GifCompressOutput{gifQuality, gifDimension};
    case FileType::Kind::video: {
        VideoOutputChoice choice;
        // A video turned into a GIF takes the GIF quality. With custom settings and the GIF format
        // that is dropZoneGifQuality, because read() fills videoGifQuality from it.
        choice.quality = videoFormat == VideoFormat::gif ? videoGifQuality : videoQuality;
        choice.dimension = videoDimension;
        choice.format = videoFormat;
        choice.removeAudio = removeAudio;
        // Both dimensions are handed over whatever the format is, so `choice` has the full set
        // before outputType() is called.
        choice.gifDimension = videoGifDimension;
        return choice.outputType();
    }
    case FileType::Kind::image:
        return ImageOutput{imageQuality, imageFormat, imageDimension};
    // Listed by name with no default label, so a compiler can warn when a new kind is left out of
    // this switch.
    case FileType::Kind::notSupported:
        break;
    }
    return std::nullopt;
}

JobPtr DropZoneOptions::jobFor(const QUrl& url) const {
    const std::optional<OutputType> type = outputTypeFor(url);
    // Callers must check for null; DropZoneManager::drop() stops at the first such URL.
    if (!type)
        return nullptr;
    return std::make_shared<Job>(url, *type, outputFolder, customOutputFolder, outputFileNameFormat,
                                 removeInputFile);
}
