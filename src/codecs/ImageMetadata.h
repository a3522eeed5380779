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
} // namespace ImageMetadata
