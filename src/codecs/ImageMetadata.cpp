#include "codecs/ImageMetadata.h"

#include "storage/SafeFile.h"

#include <QCoreApplication>
#include <QFile>

#include <exiv2/exiv2.hpp>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace ImageMetadata {

namespace {

const QString exifDomain = u"com.example.EXIFCopy"_s;
const QString iptcDomain = u"com.example.IPTCCopy"_s;

void lockXmp(void* data, bool lock) {
    auto* mutex = static_cast<std::mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

void setUpExiv2() {
    // Both runners may rewrite metadata at the same time, and Adobe's XMP toolkit inside
    // Exiv2 is only safe with a lock. Exiv2's own warnings would only reach a terminal.
    static std::mutex xmpMutex;
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // HEIC inputs are ISO media files, which Exiv2 reads only once asked to.
        Exiv2::enableBMFF(true);
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
    });
}

using ImagePtr = std::unique_ptr<Exiv2::Image>;

ImagePtr open(const QString& path) {
    // Exiv2 0.27 hands out an auto_ptr; ownership moves to a unique_ptr at once.
    return ImagePtr(Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString()).release());
}

bool writable(const Exiv2::Image& image, Exiv2::MetadataId kind) {
    const Exiv2::AccessMode mode = Exiv2::ImageFactory::checkMode(image.imageType(), kind);
    return mode == Exiv2::amWrite || mode == Exiv2::amReadWrite;
}

bool holdsAnyMetadata(const Exiv2::Image& image) {
    return writable(image, Exiv2::mdExif) || writable(image, Exiv2::mdIptc) ||
           writable(image, Exiv2::mdXmp);
}

// The copied size tags describe the input; a resized result states its own size.
void restatePixelSize(Exiv2::ExifData& exif, const Exiv2::Image& output) {
    if (output.pixelWidth() <= 0 || output.pixelHeight() <= 0)
        return;
    const auto width = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
    if (width != exif.end())
        exif["Exif.Photo.PixelXDimension"] = uint32_t(output.pixelWidth());
    const auto height = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
    if (height != exif.end())
        exif["Exif.Photo.PixelYDimension"] = uint32_t(output.pixelHeight());
}

// Every route writes its result upright, so a copied orientation tag would turn it a second
// time in a viewer: it is reset to "as stored".
void resetOrientation(Exiv2::ExifData& exif) {
    const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (tag != exif.end())
        exif["Exif.Image.Orientation"] = uint16_t(1);
}

void resetOrientation(Exiv2::XmpData& xmp) {
    const auto tag = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (tag != xmp.end())
        xmp["Xmp.tiff.Orientation"] = std::string("1");
}

// The input's properties set on the output (not yet written).
void copyProperties(const Exiv2::Image& input, Exiv2::Image& output) {
    if (writable(output, Exiv2::mdExif)) {
        Exiv2::ExifData exif = input.exifData();
        restatePixelSize(exif, output);
        resetOrientation(exif);
        output.setExifData(exif);
    }
    if (writable(output, Exiv2::mdIptc))
        output.setIptcData(input.iptcData());
    if (writable(output, Exiv2::mdXmp)) {
        Exiv2::XmpData xmp = input.xmpData();
        resetOrientation(xmp);
        output.setXmpData(xmp);
    }
}

} // namespace

std::optional<QString> carry(const QString& inputPath, const QString& outputPath) {
    setUpExiv2();
    QFile file(outputPath);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("ImageMetadata",
                                           "The result could not be read to add its metadata: %1")
            .arg(file.errorString());
    const QByteArray result = file.readAll();
    file.close();
    // An input whose properties Exiv2 cannot read (an SVG, a damaged header) has none to give,
    // and a result in a format without them takes none: the result stays as it is.
    QByteArray rewritten;
    try {
        ImagePtr input = open(inputPath);
        input->readMetadata();
        ImagePtr output(
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(result.constData()),
                                      long(result.size()))
                .release());
        output->readMetadata();
        if (!holdsAnyMetadata(*output))
            return std::nullopt;
        copyProperties(*input, *output);
        output->writeMetadata();
        Exiv2::BasicIo& io = output->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf bytes = io.read(long(io.size()));
        rewritten = QByteArray(reinterpret_cast<const char*>(bytes.pData_), bytes.size_);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (rewritten.isEmpty())
        return std::nullopt;
    if (const auto problem = SafeFile::replace(outputPath, rewritten))
        return QCoreApplication::translate("ImageMetadata",
                                           "The result could not be written with its metadata: %1")
            .arg(*problem);
    return std::nullopt;
}

std::optional<MetadataError> copyExif(const QString& inputPath, const QString& outputPath) {
    setUpExiv2();
    ImagePtr input;
    ImagePtr output;
    try {
        input = open(inputPath);
        input->readMetadata();
        output = open(outputPath);
        output->readMetadata();
    } catch (const std::exception&) {
        return MetadataError{
            exifDomain, 1,
            QCoreApplication::translate("ImageMetadata", "Unable to create image sources.")};
    }
    if (!input || !output)
        return MetadataError{
            exifDomain, 1,
            QCoreApplication::translate("ImageMetadata", "Unable to create image sources.")};
    if (!holdsAnyMetadata(*output))
        return MetadataError{
            exifDomain, 2,
            QCoreApplication::translate("ImageMetadata", "Unable to create image destination.")};

    // Exiv2 rewrites only the metadata blocks; the compressed pixels are copied as they are.
    try {
        copyProperties(*input, *output);
        output->writeMetadata();
    } catch (const std::exception&) {
        return MetadataError{exifDomain, 3,
                             QCoreApplication::translate(
                                 "ImageMetadata", "Failed to finalize the image destination.")};
    }
    return std::nullopt;
}

std::optional<MetadataError> copyIptc(const QString& inputPath, const QString& outputPath) {
    setUpExiv2();
    ImagePtr input;
    ImagePtr output;
    try {
        input = open(inputPath);
        output = open(outputPath);
    } catch (const std::exception&) {
        return MetadataError{
            iptcDomain, 1,
            QCoreApplication::translate("ImageMetadata", "Unable to create image sources")};
    }
    if (!input || !output)
        return MetadataError{
            iptcDomain, 1,
            QCoreApplication::translate("ImageMetadata", "Unable to create image sources")};
    try {
        input->readMetadata();
        output->readMetadata();
    } catch (const std::exception&) {
        return MetadataError{
            iptcDomain, 2,
            QCoreApplication::translate("ImageMetadata", "Unable to get image properties")};
    }
    if (!holdsAnyMetadata(*output))
        return MetadataError{
            iptcDomain, 3,
            QCoreApplication::translate("ImageMetadata", "Unable to create image destination")};

    try {
        if (!input->iptcData().empty() && writable(*output, Exiv2::mdIptc))
            output->setIptcData(input->iptcData());
        output->writeMetadata();
    } catch (const std::exception&) {
        return MetadataError{iptcDomain, 4,
                             QCoreApplication::translate(
                                 "ImageMetadata", "Failed to finalize the image destination")};
    }
    return std::nullopt;
}

} // namespace ImageMetadata
