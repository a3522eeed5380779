#include "app/thumbnails/ScaledImageReader.h"

#include "app/thumbnails/ThumbnailRequest.h"

#include <QImageReader>

namespace ScaledImageReader {

namespace {

PictureResult readWith(QImageReader& reader, const QSize& box) {
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The box is for the upright picture; the decoder scales the picture as stored.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize storedBox = turned ? box.transposed() : box;
        const QSize scaled = ThumbnailRequest::fit(stored, storedBox);
        if (scaled != stored)
            reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return PictureResult::failure(reader.errorString());
    // Readers without scaled decoding (and pictures with no size up front) are scaled here.
    const QSize fitted = ThumbnailRequest::fit(image.size(), box);
    if (fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PictureResult::of(std::move(image));
}

} // namespace

PictureResult read(const QString& path, const QSize& box) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return readWith(reader, box);
}

PictureResult read(QIODevice* device, const QSize& box) {
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    return readWith(reader, box);
}

} // namespace ScaledImageReader
