#pragma once

#include "model/Dimension.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// ".tif" inputs that stay TIFF: decoded upright, brought to the chosen size and written again
// with libtiff, CCITT Group 4 for black-and-white images and lossless Deflate otherwise.
class TIFFProcessor {
public:
    // The input's pixel size times the size factor; nothing when the header cannot be read, in
    // which case the image keeps its size.
    static std::optional<QSizeF> targetSize(const QString& input, ImageDimension dimension);

    // Writes `input` again as `output`; returns the error, nothing on success.
    static std::optional<QString> process(const QString& input, const QString& output,
                                          std::optional<QSizeF> targetSize);

    // A baseline TIFF of the image; empty when libtiff cannot write it.
    static QByteArray encode(const QImage& image);
};
