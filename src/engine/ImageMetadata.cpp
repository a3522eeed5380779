/*
 * Both functions ignore their paths, copy nothing and report no error.
 */
#include "engine/ImageMetadata.h"

namespace ImageMetadata {

std::optional<MetadataError> copyExif(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<MetadataError> copyIptc(const QString&, const QString&) {
    return std::nullopt;
}

} // namespace ImageMetadata
