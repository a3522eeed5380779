#pragma once

#include "model/Dimension.h"
#include "model/ImageQuality.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// Encodes any image Qt can decode as a JPEG with libjpeg-turbo: progressive, with Huffman tables
// made for the picture, coefficients quantised with a dead zone, 4:2:0 chroma unless the picture's
// colours have edges that halving would smear (then 4:4:4 at the two highest qualities), and the
// input's ICC profile kept. A JPEG input kept at its size is also tried at qualities near the
// quantisation it has, and the smallest result that keeps the chosen quality's luma SSIM is
// written. The picture is written upright at the size ffmpeg's "scale=W:-2" gave, so results match
// the earlier tool route in size.
class JpegCoder {
public:
    enum class Chroma { halved, full }; // 4:2:0 or 4:4:4

    struct Settings {
        int quality = 85;       // libjpeg's scale, 1 to 100, for the luma table
        int chromaQuality = 85; // the same scale for the chroma table
        Chroma chroma = Chroma::halved;
        bool progressive = true; // progressive with optimised Huffman tables, or plain baseline
        // How much nearer zero than plain rounding each AC coefficient is quantised, in steps of
        // its table; 0 leaves the rounding to libjpeg (one pass instead of two).
        double deadZone = 0.2;
    };

    // Returns the job's error, nothing on success.
    static std::optional<QString> encode(const QString& inputPath, const QString& outputPath,
                                         ImageQuality quality, ImageDimension dimension);

    // encode() in its steps, for any caller that encodes a picture more than once (a search for
    // a size): the picture as it is encoded (decoded upright, grey as one channel, at the
    // result's size; null when it cannot be decoded), the settings encode() would use for it,
    // and the encoding step alone. encodeImage() puts the picture's colour space in as its ICC
    // profile, unless it is sRGB; it is empty when libjpeg refuses the picture, and `reason`
    // then gets libjpeg's message.
    static QImage prepare(const QString& inputPath, ImageDimension dimension);
    static Settings chooseSettings(const QString& inputPath, const QImage& prepared,
                                   ImageQuality quality, ImageDimension dimension);
    static QByteArray encodeImage(const QImage& image, const Settings& settings,
                                  QString* reason = nullptr);

    // The settings for a picture by its content alone: quality, chroma and sampling.
    static Settings settingsFor(const QImage& image, ImageQuality quality);

    // libjpeg's quality for each choice, chosen so each result has at least the luma SSIM of the
    // earlier ffmpeg result at the same choice, in fewer bytes (see bench_jpeg_size_ssim). The
    // chroma table is a step coarser: the eye sees less detail in colour than in brightness.
    static int libjpegQuality(ImageQuality quality);
    static constexpr int chromaQualityStep = 10;
    // How many qualities below the chosen one a JPEG input is tried at.
    static constexpr int searchedSteps = 8;

    // The libjpeg quality whose luma table is nearest the JPEG file's own; nothing for other
    // files. Encoding a decoded JPEG again at (or near) its own quantisation loses almost nothing
    // more, so such a quality can beat a higher one in both size and SSIM.
    static std::optional<int> storedQuality(const QString& path);

    // The quality among `settings.quality` and the `others` below it whose result is smallest
    // while its luma SSIM against `image` is at least that of `settings.quality`'s.
    static int bestQuality(const QImage& image, const Settings& settings, const QList<int>& others);

    // What decides the chroma: how much halving it would smear the picture's colours (the root
    // mean square difference, in 8-bit steps, between each pixel's Cb and Cr and their 2 × 2
    // block's mean), and the share of 2 × 2 blocks of one exact colour. Photographs smear near 1;
    // coloured text and lines reach 10 and more, but so does a camera's colour noise, which is
    // told apart by having no flat blocks: drawings and screenshots are mostly flat.
    struct ChromaFacts {
        double smear = 0;
        double flatShare = 0;
    };
    static ChromaFacts chromaFacts(const QImage& image);
    static bool needsFullChroma(const QImage& image);

    // The result's size for an upright input of `upright` pixels: the width times the size
    // factor, the height kept in proportion and rounded to an even number (ffmpeg's "-2").
    static QSize targetSize(QSize upright, ImageDimension dimension);
};
