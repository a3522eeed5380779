#pragma once

#include "model/Dimension.h"
#include "model/ImageQuality.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Encodes any image Qt can decode as a JPEG with libjpeg-turbo: progressive, with Huffman tables
// made for the picture, 4:2:0 chroma unless the picture's colours have edges that halving would
// smear (then 4:4:4 at the two highest qualities), and the input's ICC profile kept. The picture
// is written upright at the size ffmpeg's "scale=W:-2" gave, so results match the earlier tool
// route in size.
class JpegCoder {
public:
    enum class Chroma { halved, full }; // 4:2:0 or 4:4:4

    struct Settings {
        int quality = 85; // libjpeg's scale, 1 to 100
        Chroma chroma = Chroma::halved;
        bool progressive = true;
    };

    // Returns the job's error, nothing on success.
    static std::optional<QString> encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension);

    // The encoding step alone, for any caller that encodes a picture more than once (a search
    // for a size or a quality): the picture's own colour space goes in as its ICC profile. Empty
    // when libjpeg refuses the picture; `reason` then gets libjpeg's message.
    static QByteArray encodeImage(const QImage& image, const Settings& settings,
                                  QString* reason = nullptr);

    // The settings encode() uses for a decoded, resized picture.
    static Settings settingsFor(const QImage& image, ImageQuality quality);

    // libjpeg's quality for each choice, chosen so each result has at least the luma SSIM of the
    // earlier ffmpeg result at the same choice, in fewer bytes (see bench_jpeg_size_ssim).
    static int libjpegQuality(ImageQuality quality);

    // How much halving the chroma would smear the picture's colours: the root mean square
    // difference, in 8-bit chroma steps, between each pixel's Cb and Cr and their 2 × 2 block's
    // mean. Photographs stay near 1; coloured text and lines on flat ground reach 10 and more.
    static double chromaSmear(const QImage& image);
    static bool needsFullChroma(const QImage& image);

    // The result's size for an upright input of `upright` pixels: the width times the size
    // factor, the height kept in proportion and rounded to an even number (ffmpeg's "-2").
    static QSize targetSize(QSize upright, ImageDimension dimension);
};
