/*
 * Converts history records to and from JSON text and derives what a row displays from them.
 * Writing and reading go through the same key constants. Reading is strict: one bad value rejects
 * its record, and one rejected record empties the whole decoded list.
 */
#include "history/CompressionHistory.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// These names are part of the stored format: after renaming one, lists already written no longer
// decode.
const QString idKey = u"id"_s;
const QString fileNameKey = u"fileName"_s;
const QString originalSizeKey = u"originalSize"_s;
const QString compressedSizeKey = u"compressedSize"_s;
const QString reducedSizeKey = u"reducedSize"_s;
const QString timeTakenKey = u"timeTaken"_s;
const QString reducePercentageKey = u"reducePercentage"_s;

// A missing key yields an undefined value, which is not a string either, so both cases return
// nothing; an empty string is accepted.
std::optional<QString> stringAt(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString CompressionHistory::displayName() const {
    // Without a slash lastIndexOf gives -1, so the text is taken from 0 and stays whole. A path
    // ending in a slash leaves nothing after it and is returned in full.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QString last = fileName.mid(slash + 1);
    return last.isEmpty() ? fileName : last;
}

int CompressionHistory::percent() const {
    const double value = reducePercentage * 100;
    // Checked before the cast, since converting NaN or infinity to int is undefined. A fraction of
    // 0.429 gives 42, and -0.057 gives -5.
    if (!std::isfinite(value))
        return 0;
    return int(std::trunc(value));
}

QJsonObject CompressionHistory::toJson() const {
    // JSON has no infinity or NaN; writing one would make the whole stored list unreadable.
    const double percentage = std::isfinite(reducePercentage) ? reducePercentage : 0.0;
    return QJsonObject{
        {idKey, id},
        {fileNameKey, fileName},
        {originalSizeKey, originalSize},
        {compressedSizeKey, compressedSize},
        {reducedSizeKey, reducedSize},
        {timeTakenKey, timeTaken},
        {reducePercentageKey, percentage},
    };
}

std::optional<CompressionHistory> CompressionHistory::fromJson(const QJsonObject& object) {
    CompressionHistory record;
    const std::pair<const QString*, QString*> texts[] = {
        {&idKey, &record.id},
        {&fileNameKey, &record.fileName},
        {&originalSizeKey, &record.originalSize},
        {&compressedSizeKey, &record.compressedSize},
        {&reducedSizeKey, &record.reducedSize},
        {&timeTakenKey, &record.timeTaken},
    };
    for (const auto& [key, field] : texts) {
        auto value = stringAt(object, *key);
        if (!value)
            return std::nullopt;
        *field = std::move(*value);
    }
    const QJsonValue percentage = object.value(reducePercentageKey);
    // The percentage must be a JSON number; one written as text rejects the record.
    if (!percentage.isDouble())
        return std::nullopt;
    record.reducePercentage = percentage.toDouble();
    return record;
}

QList<CompressionHistory> CompressionHistory::decodeList(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    const QJsonArray array = document.array();
    QList<CompressionHistory> records;
    records.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return {};
        auto record = fromJson(value.toObject());
        if (!record)
            return {};
        records.append(std::move(*record));
    }
    return records;
}

QString CompressionHistory::encodeList(const QList<CompressionHistory>& records) {
    QJsonArray array;
    for (const CompressionHistory& record : records)
        array.append(record.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Uses the same compact form as encodeList, so the text carries no indentation or line breaks and
// matches the elements written there.
QString CompressionHistory::encode(const CompressionHistory& record) {
    return QString::fromUtf8(QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
}

// Hashes the same fields that the defaulted equality compares, so equal records get equal hashes
// for the same seed.
size_t qHash(const CompressionHistory& record, size_t seed) {
    return qHashMulti(seed, record.id, record.fileName, record.originalSize, record.compressedSize,
                      record.reducedSize, record.timeTaken, record.reducePercentage);
}
