#pragma once

#include "model/Dimension.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/OutputType.h"

#include <QImage>
#include <QString>

#include <ostream>
#include <string>

// Still images made at test time for the image routes, and small readers for what the routes
// wrote. All sizes are a few hundred pixels at most.
// Readable failure output for messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace ImageSamples {

// A colour gradient; with alpha, the left half fades to fully transparent.
QImage gradient(int width, int height, bool alpha);
// Opaque random pixels: no encoder can make them small, and they are slow to encode.
QImage noise(int width, int height);
// Writes the image in the format the path's extension names (Qt's writers).
QString write(const QString& path, const QImage& image, int quality = -1);
// Strong noise: too many colours for pngquant's highest quality range, but not its lowest.
QString noisyPng(const QString& path, int width, int height);
// A JPEG carrying camera EXIF data, a GPS position, an IPTC caption and an XMP title.
QString jpegWithMetadata(const QString& path, int width = 120, int height = 80);
// An SVG drawing; with `explicitSize` it states width and height in pixels, otherwise only a
// viewBox of viewBoxWidth x viewBoxHeight.
QString svg(const QString& path, bool explicitSize, int width = 120, int height = 60);
// A real HEIC, encoded with libheif's HEVC encoder; empty when the library has none. An image
// with a colour space gets it as the HEIC's ICC profile.
QString heic(const QString& path, const QImage& image);

// Four solid quarters, red, green, blue and white from the top left in reading order, so any
// turn or flip shows.
QImage quarters(int width, int height);
// Sets the EXIF orientation tag (1 to 8) of a JPEG with Exiv2.
void setOrientation(const QString& path, int orientation);
// A TIFF of the image with the given orientation tag, written with libtiff.
QString orientedTiff(const QString& path, const QImage& image, int orientation);
// The image as a viewer shows it: decoded with its orientation applied.
QImage viewed(const QString& path);
// The colours at the centres of the four quarters of an image, in reading order.
QList<QColor> quarterColours(const QImage& image);

// A linear (already demosaiced) DNG of 16-bit RGB gradients, written with libtiff.
QString dng(const QString& path, int width, int height);

// Metadata as Exiv2 reads it back: the value's text, empty when the key is absent.
std::string exifValue(const QString& path, const std::string& key);
std::string iptcValue(const QString& path, const std::string& key);
std::string xmpValue(const QString& path, const std::string& key);
bool hasAnyMetadata(const QString& path);

// The format Qt detects from the content, e.g. "webp", "png", "jpeg", "tiff".
QByteArray formatOf(const QString& path);
QSize pixelSize(const QString& path);
// The compression tag of a TIFF file.
int tiffCompression(const QString& path);

QByteArray readAll(const QString& path);

// What an in-process coder is given: the file it reads, where it writes, and the choices.
struct CoderTarget {
    QString input;
    QString output;
    ImageOutput image;
};
// A target beside the input, "<name>_result.<ext>" with the format's extension (the input's
// own for "same").
CoderTarget coderTarget(const QString& input, ImageQuality quality, ImageFormat format,
                        ImageDimension dimension = ImageDimension::same);

} // namespace ImageSamples
