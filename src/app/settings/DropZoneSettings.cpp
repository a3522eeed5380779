/*
 * Backs the drop zone's options with stored preferences, and derives from them which parts of the
 * screen are visible. Visibility is a chain: the session must support a drop zone, the switch must
 * be on, the settings type must be custom, and the folder row also needs the custom output folder.
 * Most menus map rows through ChoiceList, while quality and video format use the short lists
 * below, which offer only part of what can be stored. The selected tab and the folder chooser's
 * state live only in this object, so the methods that change them alone emit changed themselves.
 */
#include "app/settings/DropZoneSettings.h"

#include "app/dropzone/DropZoneSupport.h"
#include "app/settings/ChoiceList.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The drop zone offers five plain qualities for video and GIF, in this order.
const VideoQuality::Kind offeredQualities[] = {
    VideoQuality::Kind::highest, VideoQuality::Kind::high, VideoQuality::Kind::good,
    VideoQuality::Kind::medium, VideoQuality::Kind::acceptable};
// GIF is not a result the drop zone makes from a video.
const VideoFormat offeredFormats[] = {VideoFormat::same, VideoFormat::mp4, VideoFormat::webm};

// Finds the menu row by comparing whole VideoQuality values, so a stored good gives 2.
// ChoiceList::indexOf falls back to row 0 instead; here that would show "highest" for a quality
// the user never picked.
int qualityIndex(const Preference<VideoQuality>& preference) {
    const VideoQuality stored = preference.read();
    for (int i = 0; i < int(std::size(offeredQualities)); ++i)
        if (VideoQuality(offeredQualities[i]) == stored)
            return i;
    return -1; // a quality the menu does not offer (stored elsewhere): nothing selected
}

// The reverse of qualityIndex. Its -1 is refused here, so a menu that hands back "nothing
// selected" cannot overwrite a quality stored elsewhere.
std::optional<VideoQuality> qualityAt(int index) {
    if (index < 0 || index >= int(std::size(offeredQualities)))
        return std::nullopt;
    return VideoQuality(offeredQualities[index]);
}

} // namespace

// Support is asked once and kept, in line with the CONSTANT properties. Each function falls back
// on its own: a caller that gives only isAvailable still gets the session's reason text. The
// reason stays empty when the drop zone is available.
DropZoneSettings::DropZoneSettings(Support support, QObject* parent) : SettingsPage(parent) {
    m_available = support.isAvailable ? support.isAvailable() : DropZoneSupport::isAvailable();
    if (!m_available)
        m_unavailableReason = support.unavailableReason ? support.unavailableReason()
                                                        : DropZoneSupport::unavailableReason();
}

// The preference may be on while the session has no support. It then reads as off but is left
// untouched, so the drop zone is on again in a session that supports it.
bool DropZoneSettings::enabled() const {
    return m_available && prefs::dropZoneEnabled.read();
}

void DropZoneSettings::setEnabled(bool on) {
    if (!m_available)
        return;
    store(prefs::dropZoneEnabled, on);
}

// Written by hand, while the index getter and setter count through the cases of
// DropZoneCompressSettingsType. The two strings have to follow the order of those cases.
QStringList DropZoneSettings::settingsTypeLabels() const {
    return {u"Last used settings"_s, u"Custom"_s};
}

int DropZoneSettings::settingsTypeIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneCompressionSettingsType.read());
}

void DropZoneSettings::setSettingsTypeIndex(int index) {
    if (auto type = ChoiceList::at<DropZoneCompressSettingsType>(index))
        store(prefs::dropZoneCompressionSettingsType, *type);
}

bool DropZoneSettings::showsCustomSettings() const {
    return enabled() &&
           prefs::dropZoneCompressionSettingsType.read() == DropZoneCompressSettingsType::custom;
}

// Same order as the Tab enumeration: video is 0, image 1 and gif 2.
QStringList DropZoneSettings::tabLabels() const {
    return {u"Video"_s, u"Image"_s, u"GIF"_s};
}

// The bounds are the first and last Tab values, so a tab added after gif needs the upper one
// moved.
void DropZoneSettings::setTab(int tab) {
    if (tab < video || tab > gif || tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

// The labels for both the video and the GIF quality menus, whose indexes go through the same list.
QStringList DropZoneSettings::qualityLabels() const {
    QStringList labels;
    for (VideoQuality::Kind kind : offeredQualities)
        labels.append(VideoQuality(kind).label());
    return labels;
}

int DropZoneSettings::videoQualityIndex() const {
    return qualityIndex(prefs::dropZoneVideoQuality);
}

void DropZoneSettings::setVideoQualityIndex(int index) {
    if (auto quality = qualityAt(index))
        store(prefs::dropZoneVideoQuality, *quality);
}

QStringList DropZoneSettings::videoDimensionLabels() const {
    return ChoiceList::labels<VideoDimension>();
}

int DropZoneSettings::videoDimensionIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneVideoDimension.read());
}

void DropZoneSettings::setVideoDimensionIndex(int index) {
    if (auto dimension = ChoiceList::at<VideoDimension>(index))
        store(prefs::dropZoneVideoDimension, *dimension);
}

QStringList DropZoneSettings::videoFormatLabels() const {
    QStringList labels;
    for (VideoFormat format : offeredFormats)
        labels.append(label(format));
    return labels;
}

// A stored webm gives 2. A format outside the three offered gives -1, so no row is selected rather
// than a wrong one.
int DropZoneSettings::videoFormatIndex() const {
    const VideoFormat stored = prefs::dropZoneVideoFormat.read();
    for (int i = 0; i < int(std::size(offeredFormats)); ++i)
        if (offeredFormats[i] == stored)
            return i;
    return -1;
}

void DropZoneSettings::setVideoFormatIndex(int index) {
    if (index >= 0 && index < int(std::size(offeredFormats)))
        store(prefs::dropZoneVideoFormat, offeredFormats[index]);
}

bool DropZoneSettings::removeAudio() const {
    return prefs::dropZoneRemoveAudio.read();
}

void DropZoneSettings::setRemoveAudio(bool on) {
    store(prefs::dropZoneRemoveAudio, on);
}

QStringList DropZoneSettings::imageQualityLabels() const {
    return ChoiceList::labels<ImageQuality>();
}

int DropZoneSettings::imageQualityIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneImageQuality.read());
}

void DropZoneSettings::setImageQualityIndex(int index) {
    if (auto quality = ChoiceList::at<ImageQuality>(index))
        store(prefs::dropZoneImageQuality, *quality);
}

QStringList DropZoneSettings::imageFormatLabels() const {
    return ChoiceList::labels<ImageFormat>();
}

int DropZoneSettings::imageFormatIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneImageFormat.read());
}

void DropZoneSettings::setImageFormatIndex(int index) {
    if (auto format = ChoiceList::at<ImageFormat>(index))
        store(prefs::dropZoneImageFormat, *format);
}

// Built from ImageDimension, while gifDimensionIndex counts through GifDimension, which has no
// label list in this class. A GIF menu showing these labels depends on both enumerations listing
// the same sizes in the same order.
QStringList DropZoneSettings::sizeLabels() const {
    return ChoiceList::labels<ImageDimension>();
}

int DropZoneSettings::imageDimensionIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneImageDimension.read());
}

void DropZoneSettings::setImageDimensionIndex(int index) {
    if (auto dimension = ChoiceList::at<ImageDimension>(index))
        store(prefs::dropZoneImageDimension, *dimension);
}

int DropZoneSettings::gifQualityIndex() const {
    return qualityIndex(prefs::dropZoneGifQuality);
}

void DropZoneSettings::setGifQualityIndex(int index) {
    if (auto quality = qualityAt(index))
        store(prefs::dropZoneGifQuality, *quality);
}

int DropZoneSettings::gifDimensionIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneGifDimension.read());
}

void DropZoneSettings::setGifDimensionIndex(int index) {
    if (auto dimension = ChoiceList::at<GifDimension>(index))
        store(prefs::dropZoneGifDimension, *dimension);
}

QStringList DropZoneSettings::outputFolderLabels() const {
    return ChoiceList::labels<OutputFolder>();
}

int DropZoneSettings::outputFolderIndex() const {
    return ChoiceList::indexOf(prefs::dropZoneOutputFolder.read());
}

// The choice is stored before the chooser opens, so it does not depend on how the chooser ends.
void DropZoneSettings::chooseOutputFolder(int index) {
    const std::optional<OutputFolder> folder = ChoiceList::at<OutputFolder>(index);
    if (!folder)
        return;
    store(prefs::dropZoneOutputFolder, *folder);
    if (*folder == OutputFolder::custom)
        changeFolder();
}

void DropZoneSettings::changeFolder() {
    m_folderChooserShown = true;
    emit changed();
}

// The flag is cleared before the store, so whatever reacts to the stored folder already finds the
// chooser closed.
void DropZoneSettings::folderChosen(const QString& path) {
    m_folderChooserShown = false;
    // The chooser hands over a file URL.
    const QUrl url(path);
    store(prefs::dropZoneCustomOutputFolder, url.isLocalFile() ? url.toLocalFile() : path);
}

// Only closes the chooser. If picking "Custom" opened it, custom stays the stored choice, along
// with the folder stored before.
void DropZoneSettings::folderChooserCancelled() {
    m_folderChooserShown = false;
    emit changed();
}

bool DropZoneSettings::showsCustomFolder() const {
    return showsCustomSettings() && prefs::dropZoneOutputFolder.read() == OutputFolder::custom;
}

// The slash is part of the comparison so that only whole folder names match: with the home
// "/home/ann", "/home/ann/Videos" becomes "~/Videos", but "/home/anna" stays as it is. The home
// folder itself has no slash after it and needs its own test. The + 1 skips the slash that "~/"
// already supplies.
QString DropZoneSettings::customFolderText() const {
    const QString path = prefs::dropZoneCustomOutputFolder.read();
    const QString home = QDir::homePath();
    if (path == home)
        return u"~/"_s;
    if (path.startsWith(home + u'/'))
        return u"~/"_s + path.mid(home.size() + 1);
    return path;
}

bool DropZoneSettings::removeInputFile() const {
    return prefs::dropZoneRemoveFileAfterCompression.read();
}

void DropZoneSettings::setRemoveInputFile(bool on) {
    store(prefs::dropZoneRemoveFileAfterCompression, on);
}
