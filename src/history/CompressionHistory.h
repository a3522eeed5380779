#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One row of the compression history: display texts fixed when the job finished, never
// recomputed later.
struct CompressionHistory {
    QString id;                  // a UUID in its 36-character text form
    QString fileName;            // the full path of the output file
    QString originalSize;        // byte-count text; empty when the input size was unknown
    QString compressedSize;      // byte-count text
    QString reducedSize;         // byte-count text; negative when the result grew
    QString timeTaken;           // duration text
    double reducePercentage = 0; // a fraction: 0.42 means 42 %

    friend bool operator==(const CompressionHistory&, const CompressionHistory&) = default;

    // What a history row shows as the file's name.
    QString displayName() const;
    // reducePercentage as whole percent, truncated toward zero.
    int percent() const;

    QJsonObject toJson() const;
    // Nothing when a key is missing or has the wrong type.
    static std::optional<CompressionHistory> fromJson(const QJsonObject& object);

    // The stored form of a list, oldest first: a JSON array as text. A text that is not such a
    // list, or that holds a single malformed record, reads as the empty list.
    static QList<CompressionHistory> decodeList(const QString& text);
    static QString encodeList(const QList<CompressionHistory>& records);
    // One record's text as an element of the stored array.
    static QString encode(const CompressionHistory& record);
};

// Moved in memory as plain bytes when a long list grows.
Q_DECLARE_TYPEINFO(CompressionHistory, Q_RELOCATABLE_TYPE);

size_t qHash(const CompressionHistory& record, size_t seed = 0);
