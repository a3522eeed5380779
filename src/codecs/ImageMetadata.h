#pragma once

#include <QString>

#include <optional>

// Carries an input image's properties into its result.
struct MetadataError {
    QString domain;
    int code = 0;
    QString description;
};

namespace ImageMetadata {
std::optional<MetadataError> copyExif(const QString& inputPath, const QString& outputPath);
std::optional<MetadataError> copyIptc(const QString& inputPath, const QString& outputPath);

// What a run does: EXIF, IPTC and XMP from the input into the result, rewritten in memory and
// then put in the result's place whole (SafeFile), so a full disk leaves the result as it was
// and never cut short. The reason the result could not be written with its metadata, in the
// user's words; nothing on success, and nothing either when there is nothing to carry (an input
// whose properties cannot be read, a result whose format holds none).
std::optional<QString> carry(const QString& inputPath, const QString& outputPath);
} // namespace ImageMetadata
