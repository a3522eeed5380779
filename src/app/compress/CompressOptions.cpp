/*
 * Backs the option panel: it turns stored preferences into values and menu entries, and checks
 * each pick before writing it back. The menus read through values() and choices() and store
 * through setOption(), so they keep no copy of their own. New inputs reset the facts about sound
 * and transparency, and the media check later supplies them through applyMediaFacts(). Those facts
 * decide which video qualities are offered and whether transparency is preserved. At the start of
 * a run, forJobs() gathers the result for the job builder.
 */
#include "app/compress/CompressOptions.h"

#include "app/settings/FolderText.h"
#include "app/settings/OfferedQualities.h"
#include "settings/OptionSources.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QPointer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QList<VideoQuality> standardQualities = OfferedQualities::standard();
const QList<VideoQuality> transparentQualities = OfferedQualities::transparentExport();

// Builds a menu from the enum's own table, in table order, so a new case there shows up without a
// change here. The value is the raw text that writeRaw() parses back.
template <typename E> QVariantList choiceList() {
    QVariantList list;
    for (const auto& c : EnumTable<E>::cases)
        list.append(QVariantMap{{u"value"_s, QString::fromUtf16(c.raw)},
                                {u"label"_s, QString::fromUtf16(c.label)}});
    return list;
}

QVariantList qualityList(const QList<VideoQuality>& qualities) {
    QVariantList list;
    for (const VideoQuality& quality : qualities)
        list.append(QVariantMap{{u"value"_s, quality.rawValue()}, {u"label"_s, quality.label()}});
    return list;
}

// Both offered lists are searched before the general parser, because some of their raw texts are
// not understood by it. Empty when neither knows the text.
std::optional<VideoQuality> qualityFromText(const QString& text) {
    for (const VideoQuality& quality : standardQualities + transparentQualities)
        if (quality.rawValue() == text)
            return quality;
    return VideoQuality::parse(text);
}

// Writes one option from its raw text; false when the key or the value is unknown.
template <typename E> bool writeRaw(const Preference<E>& preference, const QString& raw) {
    const auto value = parseRaw<E>(raw);
    if (value)
        preference.write(*value);
    return value.has_value();
}

} // namespace

// The media checks take their probe from m_with, not from the moved-from parameter. This relies on
// m_with being declared before m_checks, since members are initialised in declaration order.
CompressOptions::CompressOptions(Collaborators with, QObject* parent)
    : QObject(parent), m_with(std::move(with)), m_checks(m_with.probe) {
    connect(&m_checks, &MediaChecks::checked, this, &CompressOptions::applyMediaFacts);
    const std::pair<QString, QString> menus[] = {
        {u"outputFormat"_s, tr("Video format")},       {u"videoQuality"_s, tr("Video quality")},
        {u"videoDimension"_s, tr("Video resolution")}, {u"videoGifQuality"_s, tr("Gif quality")},
        {u"videoGifDimension"_s, tr("Gif dimension")}, {u"imageQuality"_s, tr("Image quality")},
        {u"outputImageFormat"_s, tr("Image format")},  {u"imageDimension"_s, tr("Image size")},
        {u"gifQuality"_s, tr("Gif quality")},          {u"gifDimension"_s, tr("Gif dimension")},
        {u"targetSize"_s, tr("Target size")},          {u"outputFolder"_s, tr("Output folder")},
    };
    for (const auto& [key, label] : menus) {
        // The entries are read afresh each time: the offered video qualities change.
        const auto entries = [this, key] {
            return choices().value(key).toList();
        };
        // The option gets three functions: the labels, the index of the stored value, and the
        // handling of a pick. All look the entries up by key when called, and the menu is a child
        // of this object, so the captured pointer outlives it.
        auto* menu =
            new ChoiceOption(label,
                             {[entries] {
                                  QStringList labels;
                                  for (const QVariant& entry : entries())
                                      labels.append(entry.toMap().value(u"label"_s).toString());
                                  return labels;
                              },
                              [this, entries, key] {
                                  const QVariant stored = values().value(key);
                                  const QVariantList list = entries();
                                  for (int i = 0; i < list.size(); ++i)
                                      if (list.at(i).toMap().value(u"value"_s) == stored)
                                          return i;
                                  // No entry matches when the stored value is not on offer now,
                                  // such as a quality from the transparent list while the standard
                                  // one is shown.
                                  return -1;
                              },
                              [this, entries, key](int index) {
                                  // Going through setOption() gives a menu pick the same checks as
                                  // a direct call. The index counts in the entries as they are
                                  // now, so it must come from the current list.
                                  setOption(key, entries().at(index).toMap().value(u"value"_s));
                              }},
                             this);
        menu->follow(this, &CompressOptions::changed);
        m_menus.insert(key, menu);
    }
}

// The old facts are dropped at once, before the check reports, so the panel does not show the
// previous video's sound or transparency for the new inputs.
void CompressOptions::setInputs(const InputSet& inputs) {
    m_isInputWebM = inputs.isInputWebM;
    m_hasAudio = false;
    m_showPreserveTransparency = false;
    m_shouldPreserveTransparency = false;
    // This writes the stored preference itself, so the format stays "same" for later inputs until
    // another is picked.
    if (inputs.isInputWebM)
        prefs::outputFormat.write(VideoFormat::same);
    // Without a video there is nothing to probe, and a check still running for the earlier inputs
    // must not report on these.
    if (inputs.hasVideoInput)
        m_checks.start(inputs.files);
    else
        m_checks.cancel();
    emit changed();
}

void CompressOptions::inputsCleared() {
    m_checks.cancel();
    emit changed();
}

// Reads the stored text directly and tries qualityFromText() on it. The typed reader is the
// fallback for a missing or unknown text.
VideoQuality CompressOptions::currentVideoQuality() {
    if (const auto stored = PreferenceStore::value(prefs::videoQuality.keyString()))
        if (const auto quality = qualityFromText(stored->toString()))
            return *quality;
    return prefs::videoQuality.read();
}

// The transparent list needs a transparent video, the user's wish to keep it so, and a format
// other than WebM. With WebM output the standard list stays, even when transparency is preserved.
QList<VideoQuality> CompressOptions::offeredVideoQualities() const {
    if (m_showPreserveTransparency && m_shouldPreserveTransparency &&
        prefs::outputFormat.read() != VideoFormat::webm)
        return transparentQualities;
    return standardQualities;
}

// The keys here must match those in choices() and setOption(), as the menus use one key for all
// three. A key missing here would leave its menu without a selected entry.
QVariantMap CompressOptions::values() const {
    return {
        {u"outputFormat"_s, rawValue(prefs::outputFormat.read())},
        {u"videoQuality"_s, currentVideoQuality().rawValue()},
        {u"videoDimension"_s, rawValue(prefs::videoDimension.read())},
        {u"removeAudio"_s, prefs::removeAudio.read()},
        {u"imageQuality"_s, rawValue(prefs::imageQuality.read())},
        {u"outputImageFormat"_s, rawValue(prefs::outputImageFormat.read())},
        {u"imageDimension"_s, rawValue(prefs::imageDimension.read())},
        {u"gifQuality"_s, prefs::gifQuality.read().rawValue()},
        {u"gifDimension"_s, rawValue(prefs::gifDimension.read())},
        {u"videoGifQuality"_s, prefs::videoGifQuality.read().rawValue()},
        {u"videoGifDimension"_s, rawValue(prefs::videoGifDimension.read())},
        {u"outputFolder"_s, rawValue(prefs::outputFolder.read())},
        {u"customOutputFolder"_s, prefs::customOutputFolder.read()},
        {u"removeFileAfterCompress"_s, prefs::removeFileAfterCompress.read()},
        {u"targetSize"_s, m_targetSize.value(prefs::targetSize.read())},
        {u"customTargetSize"_s, m_targetSize.customText(prefs::targetSize.read())},
    };
}

QVariantMap CompressOptions::choices() const {
    return {
        {u"outputFormat"_s, choiceList<VideoFormat>()},
        {u"videoQuality"_s, qualityList(offeredVideoQualities())},
        {u"videoDimension"_s, choiceList<VideoDimension>()},
        {u"imageQuality"_s, choiceList<ImageQuality>()},
        {u"outputImageFormat"_s, choiceList<ImageFormat>()},
        {u"imageDimension"_s, choiceList<ImageDimension>()},
        {u"gifQuality"_s, qualityList(standardQualities)},
        {u"gifDimension"_s, choiceList<GifDimension>()},
        {u"videoGifQuality"_s, qualityList(standardQualities)},
        {u"videoGifDimension"_s, choiceList<GifDimension>()},
        {u"outputFolder"_s, choiceList<OutputFolder>()},
        {u"targetSize"_s, TargetSizeChoice::choices()},
    };
}

// Every write is refused during a run. An unknown key, or a value refused with an early return,
// emits nothing. The plain enum options below emit changed() even when writeRaw() rejects the
// text, and the stored value then stays as it was.
void CompressOptions::setOption(const QString& key, const QVariant& value) {
    if (m_with.isRunning())
        return;
    const QString raw = value.toString();
    if (key == u"outputFormat") {
        // A WebM input keeps the format that setInputs() stored, so a pick is refused here.
        if (m_isInputWebM || !writeRaw(prefs::outputFormat, raw))
            return;
        // Picking WebM for a transparent video turns preserving on, as applyMediaFacts() does when
        // WebM was already the format. If it is on already, the setter returns early and has no
        // effect.
        if (prefs::outputFormat.read() == VideoFormat::webm && m_showPreserveTransparency)
            setShouldPreserveTransparency(true);
    } else if (key == u"videoQuality") {
        const auto quality = qualityFromText(raw);
        // Checked against the list on offer now, so a quality that parses but belongs to the other
        // list is refused.
        if (!quality || !offeredVideoQualities().contains(*quality))
            return;
        prefs::videoQuality.write(*quality);
    } else if (key == u"gifQuality" || key == u"videoGifQuality") {
        // Both GIF options accept the standard qualities alone, whatever the transparency settings
        // say.
        const auto quality = qualityFromText(raw);
        if (!quality || !standardQualities.contains(*quality))
            return;
        (key == u"gifQuality" ? prefs::gifQuality : prefs::videoGifQuality).write(*quality);
    } else if (key == u"removeAudio") {
        // Preserving transparency has set this option to false, and it must stay so until
        // preserving is turned off.
        if (m_shouldPreserveTransparency)
            return;
        prefs::removeAudio.write(value.toBool());
    } else if (key == u"removeFileAfterCompress") {
        prefs::removeFileAfterCompress.write(value.toBool());
    } else if (key == u"videoDimension") {
        writeRaw(prefs::videoDimension, raw);
    } else if (key == u"imageQuality") {
        writeRaw(prefs::imageQuality, raw);
    } else if (key == u"outputImageFormat") {
        writeRaw(prefs::outputImageFormat, raw);
    } else if (key == u"imageDimension") {
        writeRaw(prefs::imageDimension, raw);
    } else if (key == u"gifDimension") {
        writeRaw(prefs::gifDimension, raw);
    } else if (key == u"videoGifDimension") {
        writeRaw(prefs::videoGifDimension, raw);
    } else if (key == u"targetSize") {
        // A problem with an earlier typed size no longer applies once another entry is picked.
        // When pick() gives no size, the stored target stays unchanged.
        m_targetSizeProblem.clear();
        if (const auto size = m_targetSize.pick(raw))
            prefs::targetSize.write(*size);
    } else if (key == u"outputFolder") {
        if (!writeRaw(prefs::outputFolder, raw))
            return;
        // "Custom" needs a folder. One chosen earlier is used again without asking; otherwise the
        // user is asked now.
        if (prefs::outputFolder.read() == OutputFolder::custom &&
            prefs::customOutputFolder.read().isEmpty())
            openFolderChooser();
    } else {
        return;
    }
    emit changed();
}

void CompressOptions::setCustomTargetSize(const QString& text) {
    if (m_with.isRunning())
        return;
    // The answer holds either a size or the text that explains the refusal. After a refusal the
    // last accepted size stays stored, so jobs go on using it.
    const auto typed = m_targetSize.typed(text);
    if (const auto* size = std::get_if<TargetSize>(&typed)) {
        prefs::targetSize.write(*size);
        m_targetSizeProblem.clear();
    } else {
        m_targetSizeProblem = std::get<QString>(typed);
    }
    emit changed();
}

void CompressOptions::changeOutputFolder() {
    if (!m_with.isRunning())
        openFolderChooser();
}

void CompressOptions::openFolderChooser() {
    // The answer may come after this object is destroyed, so the callback checks the guarded
    // pointer before doing anything.
    QPointer<CompressOptions> self(this);
    m_with.chooseFolder([self](const QString& folder) {
        if (!self)
            return;
        if (!folder.isEmpty())
            prefs::customOutputFolder.write(QDir::cleanPath(folder));
        // After a cancel with no folder on record, "custom" would point nowhere, so the option
        // goes back to "same". A cancel with an earlier folder keeps both the folder and the
        // option.
        if (prefs::customOutputFolder.read().isEmpty())
            prefs::outputFolder.write(OutputFolder::same);
        emit self->changed();
    });
}

QString CompressOptions::outputFolderText() const {
    return FolderText::shown(prefs::customOutputFolder.read());
}

void CompressOptions::setShouldPreserveTransparency(bool preserve) {
    if (m_with.isRunning() || preserve == m_shouldPreserveTransparency)
        return;
    // Set before the consequences are applied, because offeredVideoQualities() reads this flag to
    // choose the list that the current quality is checked against.
    m_shouldPreserveTransparency = preserve;
    if (preserve)
        applyPreserveConsequences();
    emit changed();
}

// Brings the stored options in line with preserving: a quality outside the current list becomes
// the highest, and the sound is kept. Turning preserving off later does not bring the old values
// back.
void CompressOptions::applyPreserveConsequences() {
    if (!offeredVideoQualities().contains(currentVideoQuality()))
        prefs::videoQuality.write(VideoQuality::Kind::highest);
    prefs::removeAudio.write(false);
}

void CompressOptions::setFpsValue(double fps) {
    // Rounded and limited before the comparison, so 29.6 becomes 30 and causes no signal when 30
    // is set already, while 72 becomes 50 and 4 becomes 10.
    const double whole = std::clamp(std::round(fps), 10.0, 50.0);
    if (whole == m_fpsValue || m_with.isRunning())
        return;
    m_fpsValue = whole;
    emit changed();
}

void CompressOptions::applyMediaFacts(bool hasAudio, bool hasTransparency) {
    m_hasAudio = hasAudio;
    m_showPreserveTransparency = hasTransparency;
    // A transparent video going to WebM starts with preserving on. For other formats the flag is
    // left alone, which after setInputs() means off unless the user turned it on. An opaque video
    // clears it.
    if (hasTransparency && prefs::outputFormat.read() == VideoFormat::webm) {
        m_shouldPreserveTransparency = true;
        applyPreserveConsequences();
    } else if (!hasTransparency) {
        m_shouldPreserveTransparency = false;
    }
    emit changed();
}

bool CompressOptions::convertsToGif() const {
    return prefs::outputFormat.read() == VideoFormat::gif;
}

// Starts from the main window's stored options and replaces what the store cannot supply: the
// quality read by currentVideoQuality() and the facts found for these inputs. The trim times are
// added by CompressRun::buildJobs().
OptionSet CompressOptions::forJobs() const {
    OptionSet options = OptionSources::mainWindow();
    options.videoQuality = currentVideoQuality();
    options.hasAudio = m_hasAudio;
    options.fps = int(m_fpsValue);
    // Both flags are needed, so a job is never asked to preserve transparency that the check has
    // not found.
    options.preserveTransparency = m_shouldPreserveTransparency && m_showPreserveTransparency;
    return options;
}
