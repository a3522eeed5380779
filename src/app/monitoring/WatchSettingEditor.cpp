/*
 * Edits one watched folder's record through menus that speak in option indices. A choice goes from
 * a menu to its setter, which turns the index into a value and hands the change to edit(); that
 * updates the local copy, stores it and emits changed, on which the menus and properties are read
 * again. The option lists, getters and setters must therefore count in the same order. The custom
 * output folder is the one choice that may wait for an answer, with m_choosingCustomFolder marking
 * the time in between.
 */
#include "app/monitoring/WatchSettingEditor.h"

#include "app/settings/FolderText.h"
#include "app/settings/OfferedQualities.h"
#include "settings/Preferences.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Labels in allCases order, the order indexOf() and caseAt() also count in, so a menu position
// stands for the same case in all three.
template <typename E> QStringList labels() {
    QStringList list;
    for (E value : allCases<E>())
        list.append(label(value));
    return list;
}

// A value missing from the cases gives 0, so the menu falls back to its first option.
template <typename E> int indexOf(E value) {
    const auto cases = allCases<E>();
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] == value)
            return int(i);
    return 0;
}

// The reverse of indexOf(): an index outside the list gives no value, and the setters then leave
// the record alone.
template <typename E> std::optional<E> caseAt(int index) {
    const auto cases = allCases<E>();
    if (index < 0 || std::size_t(index) >= cases.size())
        return std::nullopt;
    return cases[std::size_t(index)];
}

// A chooser answers with a file URL; a typed or tested answer may be a plain path.
QString localPath(const QString& pathOrUrl) {
    if (pathOrUrl.startsWith(u"file:"_s))
        return QUrl(pathOrUrl).toLocalFile();
    return pathOrUrl;
}

} // namespace

// Works on its own copy of the record. An empty chooseFolder is replaced by the application's
// panel, so askForFolder() can call it unchecked. Each menu is given its option list, a getter and
// a setter; the lambdas hold this, which is sound because the menus are members and end with the
// editor.
WatchSettingEditor::WatchSettingEditor(const WatchSetting& record,
                                       FileChoosers::ChooseFolder chooseFolder, QObject* parent)
    : QObject(parent), m_record(record),
      m_chooseFolder(chooseFolder ? std::move(chooseFolder) : &FileChoosers::chooseOutputFolder),
      m_fileTypeMenu(tr("File type"), {&fileTypeOptions, [this] { return fileType(); },
                                       [this](int index) {
                                           setFileType(index);
                                       }}),
      m_videoQualityMenu(tr("Video quality"),
                         {&videoQualityOptions, [this] { return videoQuality(); },
                          [this](int index) {
                              setVideoQuality(index);
                          }}),
      m_videoDimensionMenu(tr("Video resolution"),
                           {&videoDimensionOptions, [this] { return videoDimension(); },
                            [this](int index) {
                                setVideoDimension(index);
                            }}),
      m_videoFormatMenu(tr("Video format"), {&videoFormatOptions, [this] { return videoFormat(); },
                                             [this](int index) {
                                                 setVideoFormat(index);
                                             }}),
      m_imageQualityMenu(tr("Image quality"),
                         {&imageQualityOptions, [this] { return imageQuality(); },
                          [this](int index) {
                              setImageQuality(index);
                          }}),
      m_imageFormatMenu(tr("Image format"), {&imageFormatOptions, [this] { return imageFormat(); },
                                             [this](int index) {
                                                 setImageFormat(index);
                                             }}),
      m_imageDimensionMenu(tr("Image size"),
                           {&imageDimensionOptions, [this] { return imageDimension(); },
                            [this](int index) {
                                setImageDimension(index);
                            }}),
      m_outputFolderMenu(tr("Output folder"),
                         {&outputFolderOptions, [this] { return outputFolder(); },
                          [this](int index) {
                              setOutputFolder(index);
                          }}) {
    // One signal serves all the menus, because edit() emits nothing more specific than changed.
    for (ChoiceOption* menu :
         {&m_fileTypeMenu, &m_videoQualityMenu, &m_videoDimensionMenu, &m_videoFormatMenu,
          &m_imageQualityMenu, &m_imageFormatMenu, &m_imageDimensionMenu, &m_outputFolderMenu})
        menu->follow(this, &WatchSettingEditor::changed);
}

QList<VideoQuality> WatchSettingEditor::videoQualities() {
    return OfferedQualities::standard();
}

// The positions in this list are the menu's indices; videoFormat() and setVideoFormat() both count
// in it, not in the full set of formats.
QList<VideoFormat> WatchSettingEditor::videoFormats() {
    return {VideoFormat::same, VideoFormat::mp4, VideoFormat::webm};
}

QStringList WatchSettingEditor::fileTypeOptions() {
    return labels<WatchSetting::FileType>();
}
QStringList WatchSettingEditor::videoQualityOptions() {
    QStringList list;
    for (const VideoQuality& quality : videoQualities())
        list.append(quality.label());
    return list;
}
QStringList WatchSettingEditor::videoDimensionOptions() {
    return labels<VideoDimension>();
}
QStringList WatchSettingEditor::videoFormatOptions() {
    QStringList list;
    for (VideoFormat format : videoFormats())
        list.append(label(format));
    return list;
}
QStringList WatchSettingEditor::imageQualityOptions() {
    return labels<ImageQuality>();
}
QStringList WatchSettingEditor::imageFormatOptions() {
    return labels<ImageFormat>();
}
QStringList WatchSettingEditor::imageDimensionOptions() {
    return labels<ImageDimension>();
}
QStringList WatchSettingEditor::outputFolderOptions() {
    return labels<OutputFolder>();
}
QStringList WatchSettingEditor::nameFormatVariables() {
    return {u"{timestamp} - Current unix timestamp"_s,
            u"{datetime} - Current date and time in \"yyyy-MM-dd'T'HHmmss\" format"_s,
            u"{date} - Current date in \"yyyy-MM-dd\" format"_s,
            u"{time} - Current time in \"HHmmss\" format"_s};
}

int WatchSettingEditor::fileType() const {
    return indexOf(m_record.fileType);
}
// Asks for "not image" rather than "video", so a file type that is neither of the two shows both
// groups of controls.
bool WatchSettingEditor::showsVideo() const {
    return m_record.fileType != WatchSetting::FileType::image;
}
bool WatchSettingEditor::showsImage() const {
    return m_record.fileType != WatchSetting::FileType::video;
}
int WatchSettingEditor::videoQuality() const {
    // A stored quality that is not offered gives -1, raised to 0: the menu shows the first option,
    // while the record keeps its value until a choice is made.
    return std::max(0, int(videoQualities().indexOf(m_record.videoQuality)));
}
int WatchSettingEditor::videoDimension() const {
    // An absent dimension is only shown as "same"; reading it does not write it into the record.
    return indexOf(m_record.videoDimension.value_or(VideoDimension::same));
}
// As with the quality, a format outside the list, such as GIF, is shown as the first entry and
// stays in the record.
int WatchSettingEditor::videoFormat() const {
    return std::max(0, int(videoFormats().indexOf(m_record.videoFormat)));
}
int WatchSettingEditor::imageQuality() const {
    return indexOf(m_record.imageQuality);
}
int WatchSettingEditor::imageFormat() const {
    return indexOf(m_record.imageFormat.value_or(ImageFormat::same));
}
int WatchSettingEditor::imageDimension() const {
    return indexOf(m_record.imageDimension.value_or(ImageDimension::same));
}
bool WatchSettingEditor::removeFileAfterCompression() const {
    return m_record.removeFileAfterCompression.value_or(false);
}
int WatchSettingEditor::outputFolder() const {
    // While the chooser is open the record still holds the old choice, so the flag takes
    // precedence over it.
    return indexOf(m_choosingCustomFolder ? OutputFolder::custom : m_record.outputFolder);
}
bool WatchSettingEditor::showsCustomFolder() const {
    // Both tests are needed: switching to another output folder leaves the custom path in the
    // record, so a path alone does not mean it is in use.
    return m_record.outputFolder == OutputFolder::custom && !m_record.customOutputFolder.isEmpty();
}
QString WatchSettingEditor::customFolderText() const {
    return FolderText::shown(m_record.customOutputFolder);
}
QString WatchSettingEditor::nameFormatPlaceholder() {
    // Read from the preferences at each call. A shared format of "{date}" gives "As in File
    // Management: {date}", an empty one "none".
    const QString shared = prefs::outputFileNameFormat.read();
    return u"As in File Management: "_s + (shared.isEmpty() ? u"none"_s : shared);
}

QString WatchSettingEditor::outputFileNameFormat() const {
    return m_record.outputFileNameFormat.value_or(QString());
}

// The one way the setters alter the record. The signal comes last, so whoever reads the getters in
// response finds the new values. The change runs before this returns, which is why callers may
// capture their locals by reference.
template <typename Change> void WatchSettingEditor::edit(Change change) {
    change(m_record);
    WatchSettings::edit(m_record);
    emit changed();
}

void WatchSettingEditor::setFileType(int index) {
    // An index outside the list stores nothing and emits nothing.
    if (const auto value = caseAt<WatchSetting::FileType>(index))
        edit([&](WatchSetting& r) { r.fileType = *value; });
}
void WatchSettingEditor::setVideoQuality(int index) {
    // Must be the list videoQualityOptions() is built from, or the index would pick another
    // quality than the one shown.
    const QList<VideoQuality> qualities = videoQualities();
    if (index >= 0 && index < qualities.size())
        edit([&](WatchSetting& r) { r.videoQuality = qualities.at(index); });
}
void WatchSettingEditor::setVideoDimension(int index) {
    // Picking "same" stores that value; it does not make the field absent again.
    if (const auto value = caseAt<VideoDimension>(index))
        edit([&](WatchSetting& r) { r.videoDimension = *value; });
}
void WatchSettingEditor::setVideoFormat(int index) {
    const QList<VideoFormat> formats = videoFormats();
    if (index >= 0 && index < formats.size())
        edit([&](WatchSetting& r) { r.videoFormat = formats.at(index); });
}
void WatchSettingEditor::setRemoveAudio(bool remove) {
    edit([&](WatchSetting& r) { r.removeAudio = remove; });
}
void WatchSettingEditor::setImageQuality(int index) {
    if (const auto value = caseAt<ImageQuality>(index))
        edit([&](WatchSetting& r) { r.imageQuality = *value; });
}
void WatchSettingEditor::setImageFormat(int index) {
    if (const auto value = caseAt<ImageFormat>(index))
        edit([&](WatchSetting& r) { r.imageFormat = *value; });
}
void WatchSettingEditor::setImageDimension(int index) {
    if (const auto value = caseAt<ImageDimension>(index))
        edit([&](WatchSetting& r) { r.imageDimension = *value; });
}
void WatchSettingEditor::setRemoveFileAfterCompression(bool remove) {
    edit([&](WatchSetting& r) { r.removeFileAfterCompression = remove; });
}
QString WatchSettingEditor::targetSizeText() const {
    // An absent size and one that is not set both read as empty text.
    return m_record.targetSize && m_record.targetSize->isSet() ? m_record.targetSize->label()
                                                               : QString();
}

// Has three outcomes: blank text stores no size, readable text stores the parsed size, and
// unreadable text stores nothing and sets the problem message. Text of spaces alone is trimmed to
// blank and never reaches the parser.
void WatchSettingEditor::setTargetSize(const QString& text) {
    const QString trimmed = text.trimmed();
    std::optional<TargetSize> size;
    if (!trimmed.isEmpty()) {
        size = TargetSize::parse(trimmed);
        // Returns before edit(), so the record keeps its earlier size and only the problem is
        // signalled.
        if (!size) {
            m_targetSizeProblem =
                u"Not a size: use a number with B, kB, MB or GB, or KiB, MiB or GiB "
                "(\"10 MB\", \"1.5 MiB\")"_s;
            emit targetSizeProblemChanged();
            return;
        }
    }
    // An accepted entry takes back the message of an earlier refusal, with a signal only if there
    // was one.
    if (!m_targetSizeProblem.isEmpty()) {
        m_targetSizeProblem.clear();
        emit targetSizeProblemChanged();
    }
    // A parsed size that is not set is stored as absent, so "off" and blank text leave the same
    // record.
    if (size && !size->isSet())
        size.reset(); // "off"
    edit([&](WatchSetting& r) { r.targetSize = size; });
}

void WatchSettingEditor::setOutputFileNameFormat(const QString& format) {
    // An emptied field is stored as an empty string, not as absent; outputFileNameFormat() reads
    // both as empty.
    edit([&](WatchSetting& r) { r.outputFileNameFormat = format; });
}

void WatchSettingEditor::setOutputFolder(int index) {
    const std::optional<OutputFolder> value = caseAt<OutputFolder>(index);
    if (!value)
        return;
    if (*value == OutputFolder::custom && m_record.customOutputFolder.isEmpty()) {
        // Stored only together with a folder.
        m_choosingCustomFolder = true;
        // Nothing is stored yet; the signal lets the menu show "Custom" while the chooser is open.
        emit changed();
        askForFolder();
        return;
    }
    // Also reached by "Custom" when a path is already in the record. With "/srv/out" kept from
    // before, going to another option and back to "Custom" uses it again without asking.
    m_choosingCustomFolder = false;
    edit([&](WatchSetting& r) { r.outputFolder = *value; });
}

void WatchSettingEditor::changeCustomFolder() {
    // Tells folderChosen() that an answer is awaited. The record is untouched until then, so
    // cancelling keeps the present folder.
    m_choosingCustomFolder = true;
    askForFolder();
}

void WatchSettingEditor::askForFolder() {
    emit folderChooserRequested();
    // The answer may come after the editor was closed and deleted; the pointer is then null and
    // the answer is dropped.
    QPointer<WatchSettingEditor> self(this);
    m_chooseFolder([self](const QString& folder) {
        if (self)
            self->folderChosen(folder);
    });
}

void WatchSettingEditor::folderChosen(const QString& pathOrUrl) {
    // Read and cleared in one step, before any signal, so outputFolder() answers from the record
    // again.
    const bool wasChoosing = std::exchange(m_choosingCustomFolder, false);
    const QString path = localPath(pathOrUrl);
    if (path.isEmpty()) {
        // Cancelled with no custom folder to return to: the choice is stored as "same". If a path
        // is already there, nothing is written, and the bare signal puts the menu back to what the
        // record says.
        if (wasChoosing && m_record.customOutputFolder.isEmpty())
            edit([](WatchSetting& r) { r.outputFolder = OutputFolder::same; });
        else
            emit changed();
        return;
    }
    // Both fields change in one edit, so "Custom" is not stored for a moment without its path.
    edit([&](WatchSetting& r) {
        r.outputFolder = OutputFolder::custom;
        r.customOutputFolder = path;
    });
}
