#include "codecs/JpegCoder.h"

#include "codecs/DecodeFailure.h"
#include "codecs/ImageFileWriter.h"
#include "codecs/ImageSizing.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the one setjmp below, outside any C++ object's lifetime that libjpeg's frames could skip.
struct ErrorManager {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    std::array<char, JMSG_LENGTH_MAX> message{};
};

[[noreturn]] void jumpOut(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message.data());
    std::longjmp(errors->jump, 1);
}

void keepQuiet(j_common_ptr) {}

// Collects the encoder's output in a QByteArray, one chunk at a time.
struct ByteDestination {
    jpeg_destination_mgr manager{};
    QByteArray* data = nullptr;
    std::array<JOCTET, 64 * 1024> chunk{};
};

void startChunk(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteDestination*>(info->dest);
    destination->manager.next_output_byte = destination->chunk.data();
    destination->manager.free_in_buffer = destination->chunk.size();
}

boolean flushChunk(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteDestination*>(info->dest);
    destination->data->append(reinterpret_cast<const char*>(destination->chunk.data()),
                              qsizetype(destination->chunk.size()));
    startChunk(info);
    return TRUE;
}

void finishChunks(j_compress_ptr info) {
    auto* destination = reinterpret_cast<ByteDestination*>(info->dest);
    const size_t used = destination->chunk.size() - destination->manager.free_in_buffer;
    destination->data->append(reinterpret_cast<const char*>(destination->chunk.data()),
                              qsizetype(used));
}

// Qt's pixels as libjpeg reads them, without a copy for the formats Qt decodes to.
struct SourcePixels {
    QImage image;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
};

SourcePixels sourcePixels(const QImage& image) {
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return {image, JCS_GRAYSCALE, 1};
    case QImage::Format_Grayscale16:
        return {image.convertToFormat(QImage::Format_Grayscale8), JCS_GRAYSCALE, 1};
    case QImage::Format_RGB888:
        return {image, JCS_RGB, 3};
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        // A JPEG holds no transparency: the colours are kept as they are, as ffmpeg did.
        return {image, JCS_EXT_RGBX, 4};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        if (littleEndian)
            return {image, JCS_EXT_BGRX, 4};
        return {image, JCS_EXT_XRGB, 4};
    default:
        return {image.convertToFormat(QImage::Format_RGB888), JCS_RGB, 3};
    }
}

struct Compression {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    ByteDestination destination{};
};

// Everything libjpeg may jump out of, with nothing of its own to unwind.
bool compress(Compression& c, const SourcePixels& source, const JpegCoder::Settings& settings,
              const QByteArray& icc) {
    if (setjmp(c.errors.jump))
        return false;
    c.info.err = jpeg_std_error(&c.errors.manager);
    c.errors.manager.error_exit = jumpOut;
    c.errors.manager.output_message = keepQuiet;
    jpeg_create_compress(&c.info);
    c.destination.manager.init_destination = startChunk;
    c.destination.manager.empty_output_buffer = flushChunk;
    c.destination.manager.term_destination = finishChunks;
    c.info.dest = &c.destination.manager;

    c.info.image_width = JDIMENSION(source.image.width());
    c.info.image_height = JDIMENSION(source.image.height());
    c.info.in_color_space = source.space;
    c.info.input_components = source.components;
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, settings.quality, TRUE);
    c.info.optimize_coding = TRUE;
    c.info.dct_method = JDCT_ISLOW;
    if (source.components > 1) {
        const int factor = settings.chroma == JpegCoder::Chroma::halved ? 2 : 1;
        c.info.comp_info[0].h_samp_factor = factor;
        c.info.comp_info[0].v_samp_factor = factor;
    }
    if (settings.progressive)
        jpeg_simple_progression(&c.info);
    jpeg_start_compress(&c.info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&c.info, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    while (c.info.next_scanline < c.info.image_height) {
        // libjpeg's row type is not const, but it only reads the rows.
        JSAMPROW row = const_cast<JSAMPLE*>(source.image.constScanLine(int(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

} // namespace

QByteArray JpegCoder::encodeImage(const QImage& image, const Settings& settings, QString* reason) {
    if (image.isNull())
        return {};
    const SourcePixels source = sourcePixels(image);
    if (source.image.isNull())
        return {};
    // An sRGB picture needs no profile: it is what a viewer assumes.
    QByteArray icc;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        icc = image.colorSpace().iccProfile();

    QByteArray data;
    Compression c;
    c.destination.data = &data;
    const bool done = compress(c, source, settings, icc);
    jpeg_destroy_compress(&c.info);
    if (!done) {
        if (reason)
            *reason = QString::fromLocal8Bit(c.errors.message.data());
        return {};
    }
    return data;
}

double JpegCoder::chromaSmear(const QImage& image) {
    if (image.width() < 2 || image.height() < 2 || image.isGrayscale())
        return 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Every fourth pair of rows is enough to tell photographs from drawings.
    double sum = 0;
    long samples = 0;
    for (int y = 0; y + 1 < rgb.height(); y += 8) {
        const auto* top = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* bottom = reinterpret_cast<const QRgb*>(rgb.constScanLine(y + 1));
        for (int x = 0; x + 1 < rgb.width(); x += 2) {
            const std::array<QRgb, 4> block{top[x], top[x + 1], bottom[x], bottom[x + 1]};
            std::array<double, 4> cb{}, cr{};
            double meanCb = 0, meanCr = 0;
            for (size_t i = 0; i < block.size(); ++i) {
                const double r = qRed(block[i]), g = qGreen(block[i]), b = qBlue(block[i]);
                cb[i] = -0.168736 * r - 0.331264 * g + 0.5 * b;
                cr[i] = 0.5 * r - 0.418688 * g - 0.081312 * b;
                meanCb += cb[i] / 4;
                meanCr += cr[i] / 4;
            }
            for (size_t i = 0; i < block.size(); ++i)
                sum += (cb[i] - meanCb) * (cb[i] - meanCb) + (cr[i] - meanCr) * (cr[i] - meanCr);
            samples += 8;
        }
    }
    return samples ? std::sqrt(sum / double(samples)) : 0;
}

bool JpegCoder::needsFullChroma(const QImage& image) {
    return chromaSmear(image) > 6;
}

int JpegCoder::libjpegQuality(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return 88;
    case ImageQuality::high:
        return 80;
    case ImageQuality::good:
        return 62;
    case ImageQuality::medium:
        return 50;
    }
    return 88;
}

JpegCoder::Settings JpegCoder::settingsFor(const QImage& image, ImageQuality quality) {
    Settings settings;
    settings.quality = libjpegQuality(quality);
    const bool detailKept = quality == ImageQuality::highest || quality == ImageQuality::high;
    settings.chroma = detailKept && needsFullChroma(image) ? Chroma::full : Chroma::halved;
    return settings;
}

QSize JpegCoder::targetSize(QSize upright, ImageDimension dimension) {
    if (dimension == ImageDimension::same || upright.width() <= 0 || upright.height() <= 0)
        return upright;
    const int width = std::max(1, int(upright.width() * sizeFactor(dimension)));
    // Rounded to the nearest even number, halves away from zero, as ffmpeg's av_rescale does.
    const long long twice = 2LL * upright.width();
    const long long halfHeight = (2LL * width * upright.height() + twice) / (2 * twice);
    return QSize(width, int(std::max(2LL, 2 * halfHeight)));
}

std::optional<QString> JpegCoder::encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension) {
    QImage image = ImageSizing::decode(inputPath);
    if (image.isNull())
        return DecodeFailure::describe(inputPath, u"Failed to load image"_s);
    // A grey picture is stored as one channel: the same luma in far fewer bytes.
    const bool gray = image.isGrayscale();
    if (gray)
        image.convertTo(QImage::Format_Grayscale8);

    // Scaled from the header's size, as the tool route did; a header that says nothing useful
    // leaves the picture at its decoded size.
    if (dimension != ImageDimension::same) {
        if (const auto header = ImageSizing::headerPixelSize(inputPath)) {
            const QSize target = targetSize(*header, dimension);
            const QColorSpace space = image.colorSpace();
            image = ImageSizing::resize(image, QSizeF(target));
            image.setColorSpace(space);
            if (gray)
                image.convertTo(QImage::Format_Grayscale8);
        }
    }
    QString why;
    const QByteArray data = encodeImage(image, settingsFor(image, quality), &why);
    if (data.isEmpty())
        return why.isEmpty() ? u"Failed to encode JPEG image"_s
                             : u"Failed to encode JPEG image: "_s + why;
    if (auto error = ImageFileWriter::write(outputPath, data))
        return u"Failed to write JPEG image: "_s + *error;
    return std::nullopt;
}
