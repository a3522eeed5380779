#pragma once

#include "model/Dimension.h"
#include "model/ImageQuality.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// What the in-process image routes and the tool command share: reading an image's pixel size
// from its header, the target size of a size choice, and the step that brings a decoded image
// to that size as 8-bit RGBA.
namespace ImageSizing {

// The pixel size of the file's first image as a viewer shows it (turned by its orientation
// tag), read from its header without decoding the pixels; nothing when the file cannot be
// opened as an image. An SVG drawing gives the size it states (see SvgDocument).
std::optional<QSize> headerPixelSize(const QString& path);

// The turn and flip the file's orientation tag asks a viewer to apply to the stored pixels.
QImageIOHandler::Transformations orientation(const QString& path);

// Pixel size times the size factor, when both sides are positive; nothing otherwise, so the
// caller falls back to its own idea of the image's size.
std::optional<QSizeF> targetSize(std::optional<QSize> pixelSize, ImageDimension dimension);

// Draws the image into an 8-bit RGBA bitmap of the target size (each side truncated toward
// zero). No target size returns the image unchanged; so does a size with an empty side.
QImage resize(const QImage& image, std::optional<QSizeF> target);

// 0.9, 0.8, 0.7, 0.6: the compression quality of the in-process encoders.
double qualityFactor(ImageQuality quality);

// Decodes the whole image (first frame) upright, as a viewer shows it; a null image when that
// fails. Results are always written upright, and a copied orientation tag is reset to match
// (see ImageMetadata). SVG drawings are rendered at their own size.
QImage decode(const QString& path);

} // namespace ImageSizing
