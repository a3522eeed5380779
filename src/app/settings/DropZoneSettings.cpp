/*
 * Backs a settings screen whose values live in the preferences: getters read them afresh and
 * setters write through store(), so little state is kept here. That state is the chosen tab, the
 * flag for an open folder chooser and the availability answer taken at construction. Visibility is
 * layered: availability gates enabled(), which gates showsCustomSettings(), which gates
 * showsCustomFolder(). Choosing a custom output folder runs through changeFolder(), whose callback
 * ends in either folderChosen() or folderChooserCancelled().
 */
#include "app/settings/DropZoneSettings.h"

#include "app/dropzone/DropZoneSupport.h"
#include "app/settings/ChoiceList.h"
#include "app/settings/FolderText.h"
#include "app/settings/OfferedQualities.h"
#include "settings/Preferences.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The drop zone offers the plain qualities for video and GIF.
const QList<VideoQuality> offeredQualities = OfferedQualities::standard();
// GIF is not a result the drop zone makes from a video.
const QList<VideoFormat> offeredFormats{VideoFormat::same, VideoFormat::mp4, VideoFormat::webm};

// The menus take their label function by address, so the member call is wrapped in a free
// function.
QString qualityLabel(const VideoQuality& quality) {
    return quality.label();
}

QString formatLabel(const VideoFormat& format) {
    return label(format);
}

} // namespace

// Each menu reads its preference and stores through the page, so the screen and the other
// windows hear of the change. A quality stored elsewhere that the menu does not offer shows
// nothing selected.
DropZoneSettings::DropZoneSettings(Collaborators with, QObject* parent)
    : SettingsPage(parent),
      m_settingsType(
          tr("Compression settings"),
          {[] {
               // Row order matters: the two lambdas below translate between row and enum value by
               // position alone.
               return QStringList{tr("Last used settings"), tr("Custom")};
           },
           [] { return ChoiceList::indexOf(prefs::dropZoneCompressionSettingsType.read()); },
           [this](int index) {
               // An index without a matching value yields nothing, and the preference then stays
               // as it was.
               if (auto type = ChoiceList::at<DropZoneCompressSettingsType>(index))
                   store(prefs::dropZoneCompressionSettingsType, *type);
           }}),
      m_videoQuality(tr("Video quality"),
                     ChoiceOption::ofValues<VideoQuality>(
                         offeredQualities, &qualityLabel,
                         [] { return prefs::dropZoneVideoQuality.read(); },
                         [this](const VideoQuality& q) { store(prefs::dropZoneVideoQuality, q); })),
      m_videoDimension(tr("Video resolution"),
                       ChoiceOption::ofEnum<VideoDimension>(
                           [] { return prefs::dropZoneVideoDimension.read(); },
                           [this](VideoDimension d) { store(prefs::dropZoneVideoDimension, d); })),
      m_videoFormat(tr("Video format"),
                    ChoiceOption::ofValues<VideoFormat>(
                        offeredFormats, &formatLabel,
                        [] { return prefs::dropZoneVideoFormat.read(); },
                        [this](const VideoFormat& f) { store(prefs::dropZoneVideoFormat, f); })),
      m_imageQuality(tr("Image quality"),
                     ChoiceOption::ofEnum<ImageQuality>(
                         [] { return prefs::dropZoneImageQuality.read(); },
                         [this](ImageQuality q) { store(prefs::dropZoneImageQuality, q); })),
      m_imageFormat(tr("Image format"),
                    ChoiceOption::ofEnum<ImageFormat>(
                        [] { return prefs::dropZoneImageFormat.read(); },
                        [this](ImageFormat f) { store(prefs::dropZoneImageFormat, f); })),
      m_imageDimension(tr("Image size"),
                       ChoiceOption::ofEnum<ImageDimension>(
                           [] { return prefs::dropZoneImageDimension.read(); },
                           [this](ImageDimension d) { store(prefs::dropZoneImageDimension, d); })),
      m_gifQuality(tr("Gif quality"),
                   ChoiceOption::ofValues<VideoQuality>(
                       offeredQualities, &qualityLabel,
                       [] { return prefs::dropZoneGifQuality.read(); },
                       [this](const VideoQuality& q) { store(prefs::dropZoneGifQuality, q); })),
      m_gifDimension(tr("Gif dimension"),
                     ChoiceOption::ofEnum<GifDimension>(
                         [] { return prefs::dropZoneGifDimension.read(); },
                         [this](GifDimension d) { store(prefs::dropZoneGifDimension, d); })),
      m_outputFolder(tr("Output folder"),
                     ChoiceOption::ofEnum<OutputFolder>(
                         [] { return prefs::dropZoneOutputFolder.read(); },
                         [this](OutputFolder folder) { chooseOutputFolder(folder); })) {
    // An empty std::function throws when called, so each collaborator that was not given is
    // replaced by the real one here.
    m_chooseFolder = with.chooseFolder ? with.chooseFolder : &FileChoosers::chooseOutputFolder;
    // Asked once and kept, in line with the CONSTANT property: bindings are not told of a later
    // change.
    m_available = with.isAvailable ? with.isAvailable() : DropZoneSupport::isAvailable();
    // The reason is fetched only when there is something to explain; otherwise it stays empty.
    if (!m_available)
        m_unavailableReason = with.unavailableReason ? with.unavailableReason()
                                                     : DropZoneSupport::unavailableReason();
    // Ties each menu to the page's one change signal. A menu added to the class belongs in this
    // list too, or it would not follow changes made elsewhere.
    for (ChoiceOption* option :
         {&m_settingsType, &m_videoQuality, &m_videoDimension, &m_videoFormat, &m_imageQuality,
          &m_imageFormat, &m_imageDimension, &m_gifQuality, &m_gifDimension, &m_outputFolder})
        option->follow(this, &SettingsPage::changed);
}

// A stored "on" is masked, not erased, where the session cannot run a drop zone, so it counts
// again in a session that can.
bool DropZoneSettings::enabled() const {
    return m_available && prefs::dropZoneEnabled.read();
}

// Without a usable drop zone the call leaves the stored choice untouched, even when switching off.
void DropZoneSettings::setEnabled(bool on) {
    if (!m_available)
        return;
    store(prefs::dropZoneEnabled, on);
}

bool DropZoneSettings::showsCustomSettings() const {
    return enabled() &&
           prefs::dropZoneCompressionSettingsType.read() == DropZoneCompressSettingsType::custom;
}

// Positions match the Tab values: video is 0, image 1 and gif 2.
QStringList DropZoneSettings::tabLabels() const {
    return {u"Video"_s, u"Image"_s, u"GIF"_s};
}

// The tab is held in memory only, so a new page starts on video. Values outside 0 to 2, such as -1
// or 3, are ignored, and choosing the current tab again emits nothing.
void DropZoneSettings::setTab(int tab) {
    if (tab < video || tab > gif || tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

bool DropZoneSettings::removeAudio() const {
    return prefs::dropZoneRemoveAudio.read();
}

void DropZoneSettings::setRemoveAudio(bool on) {
    store(prefs::dropZoneRemoveAudio, on);
}

// The choice is stored before the chooser opens, so cancelling the chooser leaves "custom"
// selected along with whatever folder was stored earlier.
void DropZoneSettings::chooseOutputFolder(OutputFolder folder) {
    store(prefs::dropZoneOutputFolder, folder);
    if (folder == OutputFolder::custom)
        changeFolder();
}

void DropZoneSettings::changeFolder() {
    // Set before the chooser is called: if it answers at once, the callback clears the flag and
    // nothing afterwards sets it again.
    m_folderChooserShown = true;
    emit changed();
    // The chooser may answer after this page is gone. QPointer turns null when the object is
    // destroyed, which the callback checks first.
    QPointer<DropZoneSettings> self(this);
    m_chooseFolder([self](const QString& folder) {
        if (!self)
            return;
        // An empty answer stands for a cancelled chooser.
        if (folder.isEmpty())
            self->folderChooserCancelled();
        else
            self->folderChosen(folder);
    });
}

// Clears the flag first, so that whoever hears of the stored folder already sees the chooser as
// closed.
void DropZoneSettings::folderChosen(const QString& path) {
    m_folderChooserShown = false;
    // The chooser hands over a file URL.
    const QUrl url(path);
    store(prefs::dropZoneCustomOutputFolder, url.isLocalFile() ? url.toLocalFile() : path);
}

// Nothing is stored on this path, so the signal has to be emitted by hand.
void DropZoneSettings::folderChooserCancelled() {
    m_folderChooserShown = false;
    emit changed();
}

// True only if the drop zone is available, enabled, on custom settings and set to a custom folder.
bool DropZoneSettings::showsCustomFolder() const {
    return showsCustomSettings() && prefs::dropZoneOutputFolder.read() == OutputFolder::custom;
}

QString DropZoneSettings::customFolderText() const {
    return FolderText::shown(prefs::dropZoneCustomOutputFolder.read());
}

bool DropZoneSettings::removeInputFile() const {
    return prefs::dropZoneRemoveFileAfterCompression.read();
}

void DropZoneSettings::setRemoveInputFile(bool on) {
    store(prefs::dropZoneRemoveFileAfterCompression, on);
}
