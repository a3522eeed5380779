#include "engine/ImageRoutes.h"

#include "codecs/ImageStructure.h"
#include "codecs/JpegCoder.h"
#include "codecs/SVGProcessor.h"
#include "codecs/TIFFProcessor.h"
#include "codecs/WebPCoder.h"
#include "model/PathNames.h"

#include <QImageReader>

namespace ImageRoutes {

ImageRoute choose(const Job& job) {
    const OutputType type = job.outputType();
    const auto* image = std::get_if<ImageOutput>(&type);
    if (!image)
        return ImageRoute::tool;
    if (ImageStructure::problem(job.inputFileURL().toLocalFile()))
        return ImageRoute::refused;
    const QString ext = PathNames::lowerExtension(job.inputFileURL());
    // A WebP input kept in its own format is named ".webp" (see Job::outputExtension), so
    // both queues encode it with libwebp: ffmpeg would read "-q:v 2" as WebP quality 2.
    if (image->imageFormat == ImageFormat::webp ||
        (image->imageFormat == ImageFormat::same && ext == u"webp"))
        return ImageRoute::webpEncoder;
    if (ext == u"svg")
        return ImageRoute::svgProcessor;
    if (ext == u"tif" && image->imageFormat == ImageFormat::same)
        return ImageRoute::tiffProcessor;
    // JPEG results are encoded with libjpeg-turbo from what Qt decodes: on photographs ffmpeg's
    // JPEG encoder needed up to 1.5 times the bytes of libjpeg-turbo's for the same luma SSIM
    // (see bench_jpeg_size_ssim). A file Qt cannot read (by its header) stays with ffmpeg,
    // which reads more kinds of image.
    if (PathNames::lowerExtension(job.outputFileURL()) == u"jpg" &&
        QImageReader(job.inputFileURL().toLocalFile()).canRead())
        return ImageRoute::jpegEncoder;
    return ImageRoute::tool;
}

std::optional<QString> run(ImageRoute route, const Job& job) {
    const OutputType type = job.outputType();
    const auto* image = std::get_if<ImageOutput>(&type);
    if (!image)
        return std::nullopt;
    const QString input = job.inputFileURL().toLocalFile();
    const QString output = job.outputFileURL().toLocalFile();
    switch (route) {
    case ImageRoute::jpegEncoder:
        return JpegCoder::encode(input, output, image->imageQuality, image->imageDimension);
    case ImageRoute::webpEncoder:
        return WebPCoder::encode(input, output, image->imageQuality, image->imageDimension);
    case ImageRoute::svgProcessor:
        return SVGProcessor::process(input, output, image->imageQuality, image->imageFormat,
                                     image->imageDimension);
    case ImageRoute::tiffProcessor:
        return TIFFProcessor::process(input, output,
                                      TIFFProcessor::targetSize(input, image->imageDimension));
    case ImageRoute::refused:
        return ImageStructure::problem(input);
    case ImageRoute::tool:
        break;
    }
    return std::nullopt;
}

} // namespace ImageRoutes
