/*
 * Turns watched-folder records into the JSON text kept in one preference and back, and edits that
 * stored list. Decoding is all or nothing: one bad record makes the whole text undecodable, which
 * reading shows as an empty list. Each editing call reads the list, changes it in memory and
 * writes it back whole, all within one preference update. Writing first puts an undecodable text
 * aside in a file. A record also yields the option set for its jobs, with defaults for optional
 * fields left unset.
 */
#include "automation/WatchSetting.h"

#include "settings/OptionSources.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "storage/SafeFile.h"
#include "storage/StoreNotices.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename E> QJsonValue raw(E value) {
    return rawValue(value);
}

// Readers for one key each: a missing key, a value of the wrong type or an unknown raw value
// make the whole record unreadable (`ok` turns false).
struct Reader {
    // Borrowed, so the JSON object must outlive the reader.
    const QJsonObject& object;
    // Goes from true to false and never back, so a caller can read all fields in a row and check
    // once at the end.
    bool ok = true;

    QString string(const QString& key) {
        // A missing key gives an undefined value, which is no string, so it fails like a wrong
        // type. A stored empty string is accepted.
        const QJsonValue value = object.value(key);
        if (!value.isString()) {
            ok = false;
            return {};
        }
        return value.toString();
    }
    bool boolean(const QJsonValue& value) {
        if (!value.isBool()) {
            ok = false;
            return false;
        }
        return value.toBool();
    }
    bool boolean(const QString& key) { return boolean(object.value(key)); }
    template <typename E> E enumeration(const QString& key, E fallback) {
        // After a failed string read this parses an empty text; whatever comes of that, `ok` is
        // already false.
        const auto parsed = parseRaw<E>(string(key));
        if (!parsed)
            ok = false;
        return parsed.value_or(fallback);
    }
    // Optional keys may be left out; when present they must be valid.
    template <typename E> std::optional<E> optionalEnumeration(const QString& key, E fallback) {
        // Presence is what counts: a key holding null is present, so "imageFormat": null makes the
        // record unreadable instead of leaving the format unset.
        if (!object.contains(key))
            return std::nullopt;
        return enumeration(key, fallback);
    }
    std::optional<bool> optionalBoolean(const QString& key) {
        if (!object.contains(key))
            return std::nullopt;
        return boolean(key);
    }
    std::optional<QString> optionalString(const QString& key) {
        if (!object.contains(key))
            return std::nullopt;
        return string(key);
    }
};

QString storedText() {
    return prefs::watchSettings.read();
}

// The list, or nothing when the text does not decode as a whole.
std::optional<QList<WatchSetting>> decodeAll(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // An empty text does not parse and a top-level object is no array, so both give nothing. "[]"
    // gives an empty list, which counts as decoded.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<WatchSetting> list;
    const QJsonArray array = document.array();
    list.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return std::nullopt;
        // With three records of which the second is bad, the result is nothing, not the two good
        // ones.
        auto record = WatchSetting::fromJson(value.toObject());
        if (!record)
            return std::nullopt;
        list.append(std::move(*record));
    }
    return list;
}

// Inside an update, before the list is written: a stored text that does not decode (it reads
// as the empty list) is first kept in a file beside the settings, "watchSettings.json.broken-"
// and the time, so that writing the list never loses the folders the user had. It goes to a
// file rather than another key so the user can read it, mend it and put it back. False when
// the backup could not be written (then the list is not written either).
bool keepUnreadableListAside() {
    const QString text = storedText();
    // This tests whether decoding succeeded, not whether the list has records: "[]" needs no
    // backup, and neither does blank text, which holds nothing to lose.
    if (text.trimmed().isEmpty() || decodeAll(text))
        return true;
    const QString backup =
        SafeFile::brokenBackupPath(PreferenceStore::documentPath(u"watchSettings"_s));
    // A returned problem means the copy failed; no value means it is in place and the list may be
    // overwritten.
    if (auto problem = SafeFile::replace(backup, text.toUtf8())) {
        StoreNotices::shared().post(
            StoreNotices::Kind::writeFailed,
            QCoreApplication::translate(
                "WatchSetting",
                "Could not save the list of watched folders: %1 (keeping the unreadable list in "
                "%2 failed). It was left as it was.")
                .arg(*problem, backup));
        PreferenceStore::abandonUpdate();
        return false;
    }
    StoreNotices::shared().post(
        StoreNotices::Kind::movedAside,
        QCoreApplication::translate("WatchSetting",
                                    "The list of watched folders could not be read. It was kept as "
                                    "%1 and a new list was started.")
            .arg(backup));
    return true;
}

} // namespace

WatchSetting WatchSetting::newRecord(const QString& folder) {
    WatchSetting record;
    // `edit` and `remove` compare ids as exact text, so the upper-case form made here must be kept
    // unchanged wherever the id is passed on.
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    record.folder = folder;
    return record;
}

OptionSet WatchSetting::options(const QString& defaultNameFormat) const {
    // The background defaults come first because the record's own values overwrite them below;
    // options not assigned here keep the default.
    OptionSet options = OptionSources::backgroundVideoDefaults();
    options.imageQuality = imageQuality;
    options.imageFormat = imageFormat.value_or(ImageFormat::same);
    options.imageDimension = imageDimension.value_or(ImageDimension::same);
    // The record's transparency field is not consulted: no control sets it.
    options.videoQuality = videoQuality;
    options.videoDimension = videoDimension.value_or(VideoDimension::same);
    options.videoFormat = videoFormat;
    options.removeAudio = removeAudio;
    // A record has no GIF quality of its own, so its video quality serves both.
    options.gifConversionQuality = videoQuality;
    options.outputFolder = outputFolder;
    options.customOutputFolder = customOutputFolder;
    // Unset and empty both mean the default format, so the dereference is reached only when a
    // non-empty format is present.
    options.outputFileNameFormat = outputFileNameFormat.value_or(QString()).isEmpty()
                                       ? defaultNameFormat
                                       : *outputFileNameFormat;
    options.removeInputFile = removeFileAfterCompression.value_or(false);
    options.targetSize = targetSize.value_or(TargetSize());
    return options;
}

QJsonObject WatchSetting::toJson() const {
    QJsonObject object{
        {u"id"_s, id},
        {u"folder"_s, folder},
        {u"fileType"_s, raw(fileType)},
        {u"imageQuality"_s, raw(imageQuality)},
        {u"videoQuality"_s, videoQuality.rawValue()},
        {u"videoFormat"_s, raw(videoFormat)},
        {u"removeAudio"_s, removeAudio},
        {u"preserveTransparency"_s, preserveTransparency},
        {u"outputFolder"_s, raw(outputFolder)},
        {u"customOutputFolder"_s, customOutputFolder},
    };
    // Optional fields are written only when set. Writing null for an unset one would make
    // `fromJson` refuse the record, and with it the whole list.
    if (imageFormat)
        object.insert(u"imageFormat"_s, raw(*imageFormat));
    if (removeFileAfterCompression)
        object.insert(u"removeFileAfterCompression"_s, *removeFileAfterCompression);
    if (videoDimension)
        object.insert(u"videoDimension"_s, raw(*videoDimension));
    if (imageDimension)
        object.insert(u"imageDimension"_s, raw(*imageDimension));
    if (outputFileNameFormat)
        object.insert(u"outputFileNameFormat"_s, *outputFileNameFormat);
    if (targetSize)
        object.insert(u"targetSize"_s, targetSize->text());
    return object;
}

std::optional<WatchSetting> WatchSetting::fromJson(const QJsonObject& object) {
    // The fallbacks passed to the reader never stand in for a bad value in a finished record:
    // using one also clears `ok`, and the record is then refused.
    Reader read{object};
    WatchSetting record;
    record.id = read.string(u"id"_s);
    record.folder = read.string(u"folder"_s);
    record.fileType = read.enumeration(u"fileType"_s, FileType::all);
    record.imageQuality = read.enumeration(u"imageQuality"_s, ImageQuality::high);
    record.imageFormat = read.optionalEnumeration(u"imageFormat"_s, ImageFormat::same);
    // "Ultra HD", "Full HD" and custom qualities do not parse back; the editor never stores them.
    if (const auto quality = VideoQuality::parse(read.string(u"videoQuality"_s)))
        record.videoQuality = *quality;
    else
        read.ok = false;
    record.videoFormat = read.enumeration(u"videoFormat"_s, VideoFormat::same);
    record.removeAudio = read.boolean(u"removeAudio"_s);
    record.preserveTransparency = read.boolean(u"preserveTransparency"_s);
    record.outputFolder = read.enumeration(u"outputFolder"_s, OutputFolder::same);
    record.customOutputFolder = read.string(u"customOutputFolder"_s);
    record.removeFileAfterCompression = read.optionalBoolean(u"removeFileAfterCompression"_s);
    record.videoDimension = read.optionalEnumeration(u"videoDimension"_s, VideoDimension::same);
    record.imageDimension = read.optionalEnumeration(u"imageDimension"_s, ImageDimension::same);
    record.outputFileNameFormat = read.optionalString(u"outputFileNameFormat"_s);
    // Three outcomes: no key leaves the size unset, a text that parses is kept, and one that does
    // not parse refuses the record.
    if (const auto size = read.optionalString(u"targetSize"_s)) {
        record.targetSize = TargetSize::parse(*size);
        if (!record.targetSize)
            read.ok = false;
    }
    if (!read.ok)
        return std::nullopt;
    return record;
}

namespace WatchSettings {

QList<WatchSetting> decode(const QString& text) {
    // Callers cannot tell an undecodable text from an empty list here; `keepUnreadableListAside`
    // uses `decodeAll` because it needs that difference.
    return decodeAll(text).value_or(QList<WatchSetting>());
}

QString encode(const QList<WatchSetting>& list) {
    QJsonArray array;
    for (const WatchSetting& record : list)
        array.append(record.toJson());
    const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // The stored text must be a JSON array even if serialising yields nothing, or the next read
    // would count it as undecodable.
    return json.isEmpty() ? u"[]"_s : QString::fromUtf8(json);
}

QList<WatchSetting> read() {
    return decode(storedText());
}

bool write(const QList<WatchSetting>& list) {
    // The given list replaces the stored one entirely, so callers must pass the records they want
    // to keep as well as the changed one.
    return PreferenceStore::update([&] {
        if (keepUnreadableListAside())
            prefs::watchSettings.write(encode(list));
    });
}

// Gives nothing both when the folder is already listed and when the update fails. Folders are
// compared as exact text, so "/srv/in" and "/srv/in/" count as two.
std::optional<WatchSetting> addFolder(const QString& folder) {
    std::optional<WatchSetting> added;
    const bool stored = PreferenceStore::update([&] {
        // Read inside the update, so the duplicate check and the append work on the same list that
        // is written back.
        QList<WatchSetting> list = read();
        for (const WatchSetting& record : std::as_const(list))
            if (record.folder == folder)
                return;
        added = WatchSetting::newRecord(folder);
        list.append(*added);
        write(list);
    });
    // The early return above leaves only the lambda; `added` is then still empty, so a duplicate
    // gives nothing even if the update succeeds.
    return stored ? added : std::nullopt;
}

bool edit(const WatchSetting& edited) {
    bool written = false;
    const bool stored = PreferenceStore::update([&] {
        QList<WatchSetting> list = read();
        for (WatchSetting& record : list) {
            if (record.id == edited.id) {
                // The whole record is replaced at its old position, so the list order stays and
                // the caller must fill in every field, not just the changed ones.
                record = edited;
                written = true;
                break;
            }
        }
        if (written)
            write(list);
    });
    // `written` only tells that the id was found; the update must also have succeeded.
    return stored && written;
}

bool remove(const QString& id) {
    bool removed = false;
    const bool stored = PreferenceStore::update([&] {
        QList<WatchSetting> list = read();
        // Works on the copy in memory; nothing is written when no id matches. An undecodable
        // stored text reads as an empty list, so removing from it matches nothing and leaves the
        // text untouched, as `edit` does.
        removed = list.removeIf([&](const WatchSetting& record) { return record.id == id; }) > 0;
        if (removed)
            write(list);
    });
    return stored && removed;
}

} // namespace WatchSettings
