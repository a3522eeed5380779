#include "engine/ImageRoutes.h"

#include "model/PathNames.h"

using namespace Qt::Literals::StringLiterals;

namespace ImageRoutes {

ImageRoute choose(const Job& job, RunnerKind runner) {
    const OutputType type = job.outputType();
    const auto* image = std::get_if<ImageOutput>(&type);
    if (!image)
        return ImageRoute::tool;
    const QString ext = PathNames::lowerExtension(job.inputFileURL());
    if (runner == RunnerKind::background)
        return image->imageFormat == ImageFormat::webp ? ImageRoute::webpEncoder : ImageRoute::tool;
    if (image->imageFormat == ImageFormat::webp ||
        (image->imageFormat == ImageFormat::same && ext == u"webp"))
        return ImageRoute::webpEncoder;
    if (ext == u"svg")
        return ImageRoute::svgProcessor;
    if (ext == u"tif" && image->imageFormat == ImageFormat::same)
        return ImageRoute::tiffProcessor;
    return ImageRoute::tool;
}

std::optional<QString> run(ImageRoute route, const Job&) {
    switch (route) {
    case ImageRoute::webpEncoder:
        return u"WebP encoding is not available in this build"_s;
    case ImageRoute::svgProcessor:
        return u"SVG processing is not available in this build"_s;
    case ImageRoute::tiffProcessor:
        return u"TIFF processing is not available in this build"_s;
    case ImageRoute::tool:
        break;
    }
    return std::nullopt;
}

} // namespace ImageRoutes
