/*
 * Finds the default GIF encoder and builds the table of preference keys, each with a type label
 * and a check of raw text. Most entries go through info(), which takes the check from the
 * preference's own type; customOutputFolder, outputFileNameFormat and maxConcurrentJobs name a
 * check defined here instead. The table is written by hand, so a key declared in the header is
 * absent from allKeys() until it gets an entry.
 */
#include "settings/Preferences.h"

#include "model/OutputSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace prefs {

// runner::gifskiPath holds this function rather than its result: the preferences are built during
// static initialisation, when there is normally no application object yet for applicationDirPath()
// to work from.
QString bundledGifEncoderPath() {
    const QString beside = QCoreApplication::applicationDirPath() + u"/ovalith-gifski"_s;
    // A file that is there but not executable is passed over too; the fallback path is returned
    // without being checked.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return u"/usr/bin/gifski"_s;
}

} // namespace prefs

namespace prefs {

namespace {
// The check is a plain function pointer chosen by T, so the entry keeps no reference to the
// preference. The label is not derived from T and must be kept in step by hand.
template <typename T> KeyInfo info(const Preference<T>& preference, const char* typeName) {
    return {preference.keyString(), QString::fromLatin1(typeName), &Preference<T>::isValidText};
}
// Output places are refused where they are entered, not only when a job would use them.
bool isValidFolderText(const QString& text) {
    // Empty text is the key's default, so it is accepted without asking folderProblem().
    return text.isEmpty() || !OutputSettings::folderProblem(text);
}
bool isValidNameFormatText(const QString& text) {
    return !OutputSettings::nameFormatProblem(text);
}
bool isValidJobCountText(const QString& text) {
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    // `ok` has to be tested as well: text that is no number, or overflows, gives 0, which is
    // within the range. "0" and "16" pass; "", "-1" and "17" do not.
    return ok && count >= 0 && count <= mostConcurrentJobs;
}
} // namespace

const QList<KeyInfo>& allKeys() {
    // Built at the first call. A key that several readers declare is entered through one of them,
    // such as runner::ffmpegPath, since an entry carries no default.
    static const QList<KeyInfo> keys{
        info(showMenuBarIcon, "Bool"),
        info(showDockIcon, "Bool"),
        info(showMainWindowAtLaunch, "Bool"),
        info(pinMainWindowOnTop, "Bool"),
        info(notifyWhenFinish, "Bool"),
        info(shareAnonymousAnalytics, "Bool"),
        info(selectedAppIconName, "String"),
        info(notchStyle, "NotchStyle"),
        info(confettiEnabled, "Bool"),
        info(automaticallyChecksForUpdates, "Bool"),
        info(shouldShowOnboardingV2, "Bool"),
        info(outputFolder, "OutputFolder"),
        {customOutputFolder.keyString(), u"Folder"_s, &isValidFolderText},
        info(removeFileAfterCompress, "Bool"),
        info(shouldShowRemoveFileWarning, "Bool"),
        info(copyOutputFilesToClipboard, "Bool"),
        {outputFileNameFormat.keyString(), u"NameFormat"_s, &isValidNameFormatText},
        info(onDropBehavior, "OnDropBehavior"),
        info(thumbnailPreviewLimit, "Int"),
        info(videoQuality, "VideoQuality"),
        info(outputFormat, "VideoFormat"),
        info(videoDimension, "VideoDimension"),
        info(removeAudio, "Bool"),
        info(imageQuality, "ImageQuality"),
        info(outputImageFormat, "ImageFormat"),
        info(imageDimension, "ImageDimension"),
        info(gifQuality, "VideoQuality"),
        info(gifDimension, "GifDimension"),
        info(videoGifQuality, "VideoQuality"),
        info(videoGifDimension, "GifDimension"),
        info(targetSize, "Size"),
        info(didOpenProductHuntLink, "Bool"),
        info(runner::hardwareAccelerationEnabled, "Bool"),
        info(encodingCodec, "Codec"),
        info(targetVideoFPS, "TargetVideoFPS"),
        info(retainImageMetadata, "Bool"),
        info(retainCreationDate, "Bool"),
        {maxConcurrentJobs.keyString(), u"JobCount"_s, &isValidJobCountText},
        info(dropZoneEnabled, "Bool"),
        info(dropZoneCompressionSettingsType, "DropZoneCompressSettingsType"),
        info(dropZoneImageQuality, "ImageQuality"),
        info(dropZoneImageFormat, "ImageFormat"),
        info(dropZoneImageDimension, "ImageDimension"),
        info(dropZoneVideoQuality, "VideoQuality"),
        info(dropZoneVideoFormat, "VideoFormat"),
        info(dropZoneVideoDimension, "VideoDimension"),
        info(dropZoneRemoveAudio, "Bool"),
        info(dropZoneGifQuality, "VideoQuality"),
        info(dropZoneGifDimension, "GifDimension"),
        info(dropZoneOutputFolder, "OutputFolder"),
        info(dropZoneCustomOutputFolder, "String"),
        info(dropZoneRemoveFileAfterCompression, "Bool"),
        info(watchSettings, "JSON"),
        info(compressionHistories, "JSON"),
        info(shouldSaveCompressionHistory, "Bool"),
        info(videoCompressed, "Int"),
        info(imageCompressed, "Int"),
        info(gifConverted, "Int"),
        info(gifCompressed, "Int"),
        info(sizeReduced, "Int"),
        info(runner::ffmpegPath, "String"),
        info(runner::pngquantPath, "String"),
        info(runner::gifskiPath, "String"),
        info(installer::toolServerURL, "String"),
    };
    return keys;
}

} // namespace prefs
