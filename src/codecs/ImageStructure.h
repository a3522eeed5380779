#pragma once

#include <QString>

#include <optional>

// Images whose structure no image route can keep: every route writes one still picture, so an
// animated WebP or PNG, or a TIFF with several pages, would come out with only its first frame
// or page. Such inputs are refused rather than flattened. Judged from the content, whatever
// the file's name.
namespace ImageStructure {
// The job's error for such an input; nothing for a still, single image (or a file that is not
// one of these formats, which the routes judge themselves).
std::optional<QString> problem(const QString& path);
} // namespace ImageStructure
