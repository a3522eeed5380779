#include "codecs/JpegCoder.h"

#include "codecs/DecodeFailure.h"
#include "codecs/ImageFileWriter.h"
#include "codecs/ImageSizing.h"
#include "codecs/LumaSsim.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>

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
    // libjpeg scales both tables by one quality; the chroma table is taken from a run at its own.
    jpeg_set_quality(&c.info, settings.chromaQuality, TRUE);
    std::array<UINT16, DCTSIZE2> chromaTable{};
    std::copy_n(c.info.quant_tbl_ptrs[1]->quantval, DCTSIZE2, chromaTable.begin());
    jpeg_set_quality(&c.info, settings.quality, TRUE);
    std::copy(chromaTable.begin(), chromaTable.end(), c.info.quant_tbl_ptrs[1]->quantval);
    c.info.optimize_coding = settings.progressive;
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

// The first luma quantisation table of a JPEG file, in natural order, read with libjpeg.
struct Decompression {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
};

bool readHeader(Decompression& d, const QByteArray& data) {
    if (setjmp(d.errors.jump))
        return false;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jumpOut;
    d.errors.manager.output_message = keepQuiet;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

bool readLumaTable(const QByteArray& data, std::array<UINT16, DCTSIZE2>& table) {
    Decompression d;
    const bool read = readHeader(d, data);
    const JQUANT_TBL* luma = read && d.info.num_components > 0
                                 ? d.info.quant_tbl_ptrs[d.info.comp_info[0].quant_tbl_no]
                                 : nullptr;
    if (luma)
        std::copy_n(luma->quantval, DCTSIZE2, table.begin());
    jpeg_destroy_decompress(&d.info);
    return luma != nullptr;
}

// How far a table lies from libjpeg's luma table at a quality, as jpeg_set_quality makes it.
long tableDistance(const std::array<UINT16, DCTSIZE2>& table, int quality) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    long distance = 0;
    for (int i = 0; i < DCTSIZE2; ++i)
        distance += std::abs(long(info.quant_tbl_ptrs[0]->quantval[i]) - long(table[size_t(i)]));
    jpeg_destroy_compress(&info);
    return distance;
}

// A picture of at most about a megapixel for trial encodes: the picture itself when small,
// otherwise 128-pixel squares taken evenly across it, each on the 16-pixel grid of the JPEG's
// blocks so it is quantised as it is in the whole picture.
QImage samplePatches(const QImage& image) {
    constexpr int patch = 128;
    constexpr int wanted = 64;
    if (image.depth() % 8 != 0)
        return image;
    const int across = image.width() / patch;
    const int down = image.height() / patch;
    if (qint64(image.width()) * image.height() <= qint64(wanted) * patch * patch * 5 / 4 ||
        across * down <= wanted)
        return image;
    const int stride = across * down / wanted;
    constexpr int columns = 8;
    QImage sample(columns * patch, wanted / columns * patch, image.format());
    sample.setColorSpace(image.colorSpace());
    const int bytesPerPixel = image.depth() / 8;
    for (int n = 0; n < wanted; ++n) {
        const int index = n * stride + stride / 2;
        const int sourceX = (index % across) * patch;
        const int sourceY = (index / across) * patch;
        const int targetX = (n % columns) * patch;
        const int targetY = (n / columns) * patch;
        for (int row = 0; row < patch; ++row)
            std::memcpy(sample.scanLine(targetY + row) + targetX * bytesPerPixel,
                        image.constScanLine(sourceY + row) + sourceX * bytesPerPixel,
                        size_t(patch * bytesPerPixel));
    }
    return sample;
}

// Requantising: the picture's DCT coefficients, as a first pass at quality 100 (every step 1)
// leaves them, are quantised again here with the real tables, so the choice of each level is
// Ovalith's own rather than libjpeg's plain rounding: each AC coefficient is rounded toward zero
// by the dead zone, which drops the small ones that cost many bits and little of the picture
// (about a tenth fewer bytes at the same luma SSIM on photographs, see bench_jpeg_size_ssim).
struct Requantisation {
    jpeg_decompress_struct in{};
    jpeg_compress_struct out{};
    ErrorManager errors{};
    ByteDestination destination{};
};

bool requantise(Requantisation& r, const QByteArray& fine, const JpegCoder::Settings& settings,
                const QByteArray& icc) {
    if (setjmp(r.errors.jump))
        return false;
    r.in.err = jpeg_std_error(&r.errors.manager);
    r.out.err = &r.errors.manager;
    r.errors.manager.error_exit = jumpOut;
    r.errors.manager.output_message = keepQuiet;
    jpeg_create_decompress(&r.in);
    jpeg_create_compress(&r.out);
    jpeg_mem_src(&r.in, reinterpret_cast<const unsigned char*>(fine.constData()),
                 static_cast<unsigned long>(fine.size()));
    jpeg_read_header(&r.in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&r.in);

    // The real tables, made as the one-pass encoder makes them.
    r.out.in_color_space = r.in.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    r.out.input_components = r.in.num_components;
    jpeg_set_defaults(&r.out);
    jpeg_set_quality(&r.out, settings.chromaQuality, TRUE);
    std::array<UINT16, DCTSIZE2> chromaTable{};
    std::copy_n(r.out.quant_tbl_ptrs[1]->quantval, DCTSIZE2, chromaTable.begin());
    jpeg_set_quality(&r.out, settings.quality, TRUE);
    std::array<UINT16, DCTSIZE2> lumaTable{};
    std::copy_n(r.out.quant_tbl_ptrs[0]->quantval, DCTSIZE2, lumaTable.begin());

    for (int ci = 0; ci < r.in.num_components; ++ci) {
        const jpeg_component_info& component = r.in.comp_info[ci];
        const auto& table = ci == 0 ? lumaTable : chromaTable;
        for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
            JBLOCKARRAY blocks = r.in.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&r.in),
                                                              coefficients[ci], row, 1, TRUE);
            for (JDIMENSION column = 0; column < component.width_in_blocks; ++column) {
                JCOEF* block = blocks[0][column];
                // Trellis quantisation would choose here, block by block, the levels that cost
                // the fewest bits for the error they leave; the dead zone is its cheap cousin.
                for (int k = 0; k < DCTSIZE2; ++k) {
                    const double step = table[size_t(k)];
                    const double magnitude = std::abs(double(block[k])) / step;
                    const double offset = k == 0 ? 0.5 : 0.5 - settings.deadZone;
                    const auto level = JCOEF(std::floor(magnitude + offset));
                    block[k] = block[k] < 0 ? JCOEF(-level) : level;
                }
            }
        }
    }

    jpeg_copy_critical_parameters(&r.in, &r.out);
    std::copy(lumaTable.begin(), lumaTable.end(), r.out.quant_tbl_ptrs[0]->quantval);
    if (r.out.num_components > 1)
        std::copy(chromaTable.begin(), chromaTable.end(), r.out.quant_tbl_ptrs[1]->quantval);
    r.out.optimize_coding = settings.progressive;
    if (settings.progressive)
        jpeg_simple_progression(&r.out);
    r.destination.manager.init_destination = startChunk;
    r.destination.manager.empty_output_buffer = flushChunk;
    r.destination.manager.term_destination = finishChunks;
    r.out.dest = &r.destination.manager;
    jpeg_write_coefficients(&r.out, coefficients);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&r.out, reinterpret_cast<const JOCTET*>(icc.constData()),
                               unsigned(icc.size()));
    jpeg_finish_compress(&r.out);
    jpeg_finish_decompress(&r.in);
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
    // With a dead zone, the first pass only takes the DCT's coefficients (every step 1).
    const bool twoPasses = settings.deadZone > 0;
    Settings first = settings;
    if (twoPasses) {
        first.quality = first.chromaQuality = 100;
        first.progressive = false;
    }
    const bool done = compress(c, source, first, twoPasses ? QByteArray() : icc);
    jpeg_destroy_compress(&c.info);
    if (!done) {
        if (reason)
            *reason = QString::fromLocal8Bit(c.errors.message.data());
        return {};
    }
    if (!twoPasses)
        return data;
    QByteArray result;
    Requantisation r;
    r.destination.data = &result;
    const bool requantised = requantise(r, data, settings, icc);
    jpeg_destroy_compress(&r.out);
    jpeg_destroy_decompress(&r.in);
    if (!requantised) {
        if (reason)
            *reason = QString::fromLocal8Bit(r.errors.message.data());
        return {};
    }
    return result;
}

JpegCoder::ChromaFacts JpegCoder::chromaFacts(const QImage& image) {
    if (image.width() < 2 || image.height() < 2 || image.isGrayscale())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Every fourth pair of rows is enough to tell photographs from drawings.
    double sum = 0;
    long samples = 0;
    long blocks = 0;
    long flat = 0;
    for (int y = 0; y + 1 < rgb.height(); y += 8) {
        const auto* top = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* bottom = reinterpret_cast<const QRgb*>(rgb.constScanLine(y + 1));
        for (int x = 0; x + 1 < rgb.width(); x += 2) {
            const std::array<QRgb, 4> block{top[x], top[x + 1], bottom[x], bottom[x + 1]};
            ++blocks;
            if (block[0] == block[1] && block[0] == block[2] && block[0] == block[3]) {
                ++flat;
                samples += 8;
                continue;
            }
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
    if (samples == 0)
        return {};
    return {std::sqrt(sum / double(samples)), double(flat) / double(blocks)};
}

bool JpegCoder::needsFullChroma(const QImage& image) {
    const ChromaFacts facts = chromaFacts(image);
    return facts.smear > 6 && facts.flatShare > 0.25;
}

std::optional<int> JpegCoder::storedQuality(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The tables come before the pixels; a quarter of a megabyte holds them in any real file.
    const QByteArray head = file.read(256 * 1024);
    std::array<UINT16, DCTSIZE2> table{};
    if (!readLumaTable(head, table))
        return std::nullopt;
    std::optional<int> nearest;
    long nearestDistance = 0;
    for (int quality = 1; quality <= 100; ++quality) {
        const long distance = tableDistance(table, quality);
        if (!nearest || distance < nearestDistance) {
            nearest = quality;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int JpegCoder::bestQuality(const QImage& image, const Settings& settings,
                           const QList<int>& others) {
    const QImage sample = samplePatches(image);
    Settings trial = settings;
    trial.progressive = false; // the same pixels as the progressive file, sooner
    const auto measure = [&](int quality) -> std::optional<std::pair<qsizetype, double>> {
        trial.quality = quality;
        trial.chromaQuality = std::max(1, quality - (settings.quality - settings.chromaQuality));
        const QByteArray data = encodeImage(sample, trial);
        QImage decoded;
        if (data.isEmpty() || !decoded.loadFromData(data, "JPEG"))
            return std::nullopt;
        const auto ssim = LumaSsim::compare(sample, decoded);
        if (!ssim)
            return std::nullopt;
        return std::pair{data.size(), *ssim};
    };
    const auto nominal = measure(settings.quality);
    if (!nominal)
        return settings.quality;
    int best = settings.quality;
    qsizetype bestBytes = nominal->first;
    for (int quality : others) {
        if (quality >= settings.quality || quality < 1)
            continue;
        const auto point = measure(quality);
        if (point && point->second >= nominal->second && point->first < bestBytes) {
            best = quality;
            bestBytes = point->first;
        }
    }
    return best;
}

int JpegCoder::libjpegQuality(ImageQuality quality) {
    switch (quality) {
    case ImageQuality::highest:
        return 84;
    case ImageQuality::high:
        return 80;
    case ImageQuality::good:
        return 55;
    case ImageQuality::medium:
        return 44;
    }
    return 84;
}

JpegCoder::Settings JpegCoder::settingsFor(const QImage& image, ImageQuality quality) {
    Settings settings;
    settings.quality = libjpegQuality(quality);
    settings.chromaQuality = settings.quality - chromaQualityStep;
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

QImage JpegCoder::prepare(const QString& inputPath, ImageDimension dimension) {
    QImage image = ImageSizing::decode(inputPath);
    if (image.isNull())
        return {};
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
    return image;
}

JpegCoder::Settings JpegCoder::chooseSettings(const QString& inputPath, const QImage& prepared,
                                              ImageQuality quality, ImageDimension dimension) {
    Settings settings = settingsFor(prepared, quality);
    // A JPEG kept at its size may be smaller and no worse at the quantisation it has, or at one
    // it had before it was saved again (a photo saved at 100 from a copy at 83 still has the
    // blocks of 83): the qualities near both are tried.
    if (dimension != ImageDimension::same)
        return settings;
    if (const auto stored = storedQuality(inputPath)) {
        QList<int> others{*stored - 1, *stored, *stored + 1};
        for (int step = 1; step <= searchedSteps; ++step)
            others.append(settings.quality - step);
        const int chosen = bestQuality(prepared, settings, others);
        settings.chromaQuality -= settings.quality - chosen;
        settings.quality = chosen;
    }
    return settings;
}

std::optional<QString> JpegCoder::encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension) {
    const QImage image = prepare(inputPath, dimension);
    if (image.isNull())
        return DecodeFailure::describe(
            inputPath, QCoreApplication::translate("JpegCoder", "Failed to load image"));
    QString why;
    const QByteArray data =
        encodeImage(image, chooseSettings(inputPath, image, quality, dimension), &why);
    if (data.isEmpty())
        return why.isEmpty()
                   ? QCoreApplication::translate("JpegCoder", "Failed to encode JPEG image")
                   : QCoreApplication::translate("JpegCoder", "Failed to encode JPEG image: ") +
                         why;
    if (auto error = ImageFileWriter::write(outputPath, data))
        return QCoreApplication::translate("JpegCoder", "Failed to write JPEG image: ") + *error;
    return std::nullopt;
}
