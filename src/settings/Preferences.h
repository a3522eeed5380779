#pragma once

#include "model/Codec.h"
#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/OutputFolder.h"
#include "model/ShellOptions.h"
#include "model/TargetVideoFPS.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"
#include "model/VideoQuality.h"
#include "settings/Preference.h"

// Every key of the preference store, declared once per reader with that reader's default.
// Keys whose default differs between readers appear once in each reader's namespace.
namespace prefs {

using Q = VideoQuality::Kind;

QString bundledGifEncoderPath(); // ovalith-gifski beside the running program

// Application, window and appearance
inline const Preference<bool> showMenuBarIcon{"showMenuBarIcon", true};
inline const Preference<bool> showDockIcon{"showDockIcon", true};
inline const Preference<bool> showMainWindowAtLaunch{"showMainWindowAtLaunch", true};
inline const Preference<bool> pinMainWindowOnTop{"pinMainWindowOnTop", false};
inline const Preference<bool> notifyWhenFinish{"notifyWhenFinish", false};
inline const Preference<bool> shareAnonymousAnalytics{"shareAnonymousAnalytics", true};
inline const Preference<QString> selectedAppIconName{"selectedAppIconName",
                                                     QStringLiteral("AppIcon")};
inline const Preference<NotchStyle> notchStyle{"notchStyle", NotchStyle::expanded};
inline const Preference<bool> confettiEnabled{"confettiEnabled", false};
inline const Preference<bool> automaticallyChecksForUpdates{"automaticallyChecksForUpdates", true};
inline const Preference<bool> shouldShowOnboardingV2{"shouldShowOnboardingV2", true};

// Output and file handling
inline const Preference<OutputFolder> outputFolder{"outputFolder", OutputFolder::same};
// The empty default means that no folder has been chosen; the check in allKeys() lets empty text
// through for this key too.
inline const Preference<QString> customOutputFolder{"customOutputFolder", {}};
inline const Preference<bool> removeFileAfterCompress{"removeFileAfterCompress", false};
inline const Preference<bool> shouldShowRemoveFileWarning{"shouldShowRemoveFileWarning", true};
inline const Preference<bool> copyOutputFilesToClipboard{"copyOutputFilesToClipboard", false};
inline const Preference<QString> outputFileNameFormat{"outputFileNameFormat", {}};
// Enumerations are stored as raw text. A stored text that parseRaw() does not recognise reads as
// the default, here replace.
inline const Preference<OnDropBehavior> onDropBehavior{"onDropBehavior", OnDropBehavior::replace};

// Main window compression options
inline const Preference<VideoQuality> videoQuality{"videoQuality", Q::high};
inline const Preference<VideoFormat> outputFormat{"outputFormat", VideoFormat::same};
inline const Preference<VideoDimension> videoDimension{"videoDimension", VideoDimension::same};
inline const Preference<bool> removeAudio{"removeAudio", false};
inline const Preference<ImageQuality> imageQuality{"imageQuality", ImageQuality::highest};
inline const Preference<ImageFormat> outputImageFormat{"outputImageFormat", ImageFormat::same};
inline const Preference<ImageDimension> imageDimension{"imageDimension", ImageDimension::same};
inline const Preference<VideoQuality> gifQuality{"gifQuality", Q::high};
inline const Preference<GifDimension> gifDimension{"gifDimension", GifDimension::same};
inline const Preference<VideoQuality> videoGifQuality{"videoGifQuality", Q::high};
inline const Preference<GifDimension> videoGifDimension{"videoGifDimension", GifDimension::same};
// The size every result must fit in; off by default.
inline const Preference<TargetSize> targetSize{"targetSize", TargetSize()};
inline const Preference<bool> didOpenProductHuntLink{"didOpenProductHuntLink", false};

// Advanced encoding
inline const Preference<Codec> encodingCodec{"encodingCodec", Codec::libx264};
inline const Preference<TargetVideoFPS> targetVideoFPS{"targetVideoFPS", TargetVideoFPS::same};
inline const Preference<bool> retainImageMetadata{"retainImageMetadata", false};
inline const Preference<bool> retainCreationDate{"retainCreationDate", false};
// How many jobs a queue runs at once: 0 is automatic (the cores this process may use), 1 is
// one after another.
inline const Preference<qint64> maxConcurrentJobs{"maxConcurrentJobs", 0};
inline constexpr qint64 mostConcurrentJobs = 16;

// Drop zone
inline const Preference<bool> dropZoneEnabled{"dropZoneEnabled", true};
inline const Preference<DropZoneCompressSettingsType> dropZoneCompressionSettingsType{
    "dropZoneCompressionSettingsType", DropZoneCompressSettingsType::same};
// The drop zone has keys of its own, so writing one leaves the main window's setting alone. The
// defaults differ as well: image quality starts at good here and at highest in imageQuality.
inline const Preference<ImageQuality> dropZoneImageQuality{"dropZoneImageQuality",
                                                           ImageQuality::good};
inline const Preference<ImageFormat> dropZoneImageFormat{"dropZoneImageFormat", ImageFormat::same};
inline const Preference<ImageDimension> dropZoneImageDimension{"dropZoneImageDimension",
                                                               ImageDimension::same};
inline const Preference<VideoQuality> dropZoneVideoQuality{"dropZoneVideoQuality", Q::good};
inline const Preference<VideoFormat> dropZoneVideoFormat{"dropZoneVideoFormat", VideoFormat::same};
inline const Preference<VideoDimension> dropZoneVideoDimension{"dropZoneVideoDimension",
                                                               VideoDimension::same};
// On by default, whereas removeAudio for the main window is off.
inline const Preference<bool> dropZoneRemoveAudio{"dropZoneRemoveAudio", true};
inline const Preference<VideoQuality> dropZoneGifQuality{"dropZoneGifQuality", Q::good};
inline const Preference<GifDimension> dropZoneGifDimension{"dropZoneGifDimension",
                                                           GifDimension::same};
inline const Preference<OutputFolder> dropZoneOutputFolder{"dropZoneOutputFolder",
                                                           OutputFolder::same};
inline const Preference<QString> dropZoneCustomOutputFolder{"dropZoneCustomOutputFolder", {}};
inline const Preference<bool> dropZoneRemoveFileAfterCompression{
    "dropZoneRemoveFileAfterCompression", false};

// Automation, history and statistics (the two lists hold JSON text)
inline const Preference<QString> watchSettings{"watchSettings", QStringLiteral("[]")};
// PreferenceStore compares against this exact key to keep the value in a file of its own. Renaming
// it only here would put the whole history into the INI file.
inline const Preference<QString> compressionHistories{"compressionHistories", QStringLiteral("[]")};
inline const Preference<bool> shouldSaveCompressionHistory{"shouldSaveCompressionHistory", true};
// To add to a counter, do the read and the write inside one PreferenceStore::update(). Otherwise
// two processes can both read 5 and both write 6, and one count is lost. Stored text that is not a
// whole number reads as 0.
inline const Preference<qint64> videoCompressed{"videoCompressed", 0};
inline const Preference<qint64> imageCompressed{"imageCompressed", 0};
inline const Preference<qint64> gifConverted{"gifConverted", 0};
inline const Preference<qint64> gifCompressed{"gifCompressed", 0};
inline const Preference<qint64> sizeReduced{"sizeReduced", 0};

// Readers whose defaults differ from the other readers of the same key.
namespace runner {
// While nothing is stored, this reads false and advancedScreen's constant reads true. Once either
// one writes, both return the stored value.
inline const Preference<bool> hardwareAccelerationEnabled{"hardwareAccelerationEnabled", false};
inline const Preference<QString> ffmpegPath{"ffmpegPath", {}};
inline const Preference<QString> pngquantPath{"pngquantPath", QStringLiteral("/usr/bin/pngquant")};
// The provider takes precedence over the empty default. Only its address is stored here, so it
// runs when a read needs the default and not during static initialisation, before the application
// object exists.
inline const Preference<QString> gifskiPath{"gifskiPath", {}, &bundledGifEncoderPath};
} // namespace runner

namespace installer {
// Base address of the server the tool archives are downloaded from; none by default.
inline const Preference<QString> toolServerURL{"toolServerURL", {}};
// The empty defaults let this reader see that no path is stored, where the runner's constants for
// pngquant and gifski would return a fallback path.
inline const Preference<QString> ffmpegPath{"ffmpegPath", {}};
inline const Preference<QString> pngquantPath{"pngquantPath", {}};
inline const Preference<QString> gifskiPath{"gifskiPath", {}};
} // namespace installer

namespace advancedScreen {
inline const Preference<bool> hardwareAccelerationEnabled{"hardwareAccelerationEnabled", true};
}

// One default for the file grid that uses it and the File Management screen that shows it: the
// screen showed 20 while the grid went on up to 50.
inline const Preference<qint64> thumbnailPreviewLimit{"thumbnailPreviewLimit", 50};

// Every key with a check of a raw text value, for command-line overrides.
struct KeyInfo {
    QString key;
    // A label only: several labels can stand for one C++ type, as "String" and "JSON" both do for
    // QString.
    QString typeName;
    // Run this before PreferenceStore::setOverride(), which stores what it is given unchecked. An
    // override that does not decode makes read() return the default, even when a valid value is
    // stored.
    bool (*isValidText)(const QString&);
};
const QList<KeyInfo>& allKeys();

} // namespace prefs
