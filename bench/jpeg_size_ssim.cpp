// Ovalith's JPEG results against libjpeg-turbo's `cjpeg -optimize -progressive`, on real photos
// (Debian's mate-backgrounds package; any JPEG, PNG or PPM files can be given instead). For each
// photo and image quality it prints the result's bytes and luma SSIM (LumaSsim, against the
// decoded photo), and the bytes of the smallest cjpeg file with at least that SSIM, searched
// over cjpeg's whole quality range (5 to 100). It does the same for ffmpeg's JPEG encoder with
// the command line the tool route used before (ImageCommand), for the figures from before.
//
// Goal: at every quality, Ovalith's result is no larger than the cjpeg file of the same SSIM
// (ratio at most 1.00) on every photo.
//
//   bench_jpeg_size_ssim [PHOTO...]
#include "codecs/ImageSizing.h"
#include "codecs/JpegCoder.h"
#include "codecs/LumaSsim.h"
#include "commands/ImageCommand.h"
#include "model/EnumTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Paths below photoFolder, used when no photo is named on the command line.
const char* const defaultPhotos[] = {"nature/LadyBird.jpg",  "nature/Storm.jpg",
                                     "nature/TwoWings.jpg",  "nature/Wood.jpg",
                                     "nature/RainDrops.jpg", "nature/Garden.jpg"};
const QString photoFolder = u"/usr/share/backgrounds/mate/"_s;

// Blocks without a time limit and is true when the program ended normally with exit code 0. A
// program that cannot be started, or that crashes, gives false as well.
bool run(const QString& program, const QStringList& arguments, const QString& standardOutput = {}) {
    QProcess process;
    // With the null device as input, ffmpeg cannot read keys from the terminal or wait for an
    // answer.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// One encoded file as a point of size against SSIM. The quality stays 0 for ffmpeg's and Ovalith's
// own results; the cjpeg loop in main sets it for the points of the curve.
struct Point {
    qint64 bytes = 0;
    double ssim = 0;
    int quality = 0; // cjpeg's
};

// Decodes the file again from disk, so the SSIM includes what the encoder lost. Empty when the
// comparison gives no value.
std::optional<Point> measure(const QString& path, const QImage& reference) {
    QImageReader reader(path);
    // Qt's reader ignores an orientation tag by default; a result that keeps its turn as a tag
    // would then be compared unturned.
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    const auto ssim = LumaSsim::compare(reference, decoded);
    if (!ssim)
        return std::nullopt;
    return Point{QFileInfo(path).size(), *ssim};
}

// The smallest point of the curve with at least this SSIM.
std::optional<Point> pointAt(const std::vector<Point>& curve, double ssim) {
    // Scans the whole curve, since neither size nor SSIM has to rise with every quality step. With
    // q70 at 90 kB and 0.950, q71 at 92 kB and 0.953, and q72 at 91 kB and 0.954, asking for 0.952
    // gives q72. At equal size the earlier, lower quality stays. Empty when no point reaches the
    // SSIM.
    std::optional<Point> best;
    for (const Point& p : curve)
        if (p.ssim >= ssim && (!best || p.bytes < best->bytes))
            best = p;
    return best;
}

QString matchText(const std::optional<Point>& match) {
    return match ? u"%1 (q%2)"_s.arg(match->bytes).arg(match->quality) : u"-"_s;
}

// Below 1 means smaller than the cjpeg match: 95000 bytes against 100000 gives 0.950.
QString ratioText(qint64 bytes, const std::optional<Point>& reference) {
    return reference ? QString::number(double(bytes) / double(reference->bytes), 'f', 3) : u"-"_s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString cjpeg = QStandardPaths::findExecutable(u"cjpeg"_s);
    // Exit code 2 stands for a missing tool or a failed step, 1 for a missed goal.
    if (ffmpeg.isEmpty() || cjpeg.isEmpty()) {
        std::fprintf(stderr, "needs ffmpeg and cjpeg (Debian package libjpeg-turbo-progs)\n");
        return 2;
    }
    QStringList photos;
    for (int i = 1; i < argc; ++i)
        photos << QString::fromLocal8Bit(argv[i]);
    if (photos.isEmpty())
        for (const char* name : defaultPhotos)
            photos << photoFolder + QString::fromLatin1(name);
    // Removed with its contents on return, also on the early ones.
    QTemporaryDir work;

    std::printf("| photo | quality | ffmpeg bytes | SSIM | cjpeg bytes at SSIM | ratio | Ovalith "
                "bytes | SSIM | cjpeg bytes at SSIM | ratio | chroma |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    double worst = 0;
    int above = 0;
    double encodeSeconds = 0;
    int encodes = 0;
    for (const QString& photo : photos) {
        const QImage reference = ImageSizing::decode(photo);
        if (reference.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(photo));
            return 2;
        }
        const QString name = QFileInfo(photo).completeBaseName();
        const QString ppm = work.filePath(name + u".ppm"_s);
        // cjpeg gets the very pixels the results are measured against, as plain RGB in a format it
        // reads.
        if (!reference.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"))
            return 2;

        // The curve depends on the photo alone, so its 96 cjpeg runs are done once and serve every
        // quality level below.
        std::vector<Point> curve;
        for (int q = 5; q <= 100; ++q) {
            // Each run overwrites this file, so it has to be measured before the next one.
            const QString out = work.filePath(u"cjpeg.jpg"_s);
            if (!run(cjpeg, {u"-optimize"_s, u"-progressive"_s, u"-quality"_s, QString::number(q),
                             u"-outfile"_s, out, ppm}))
                return 2;
            if (auto point = measure(out, reference)) {
                point->quality = q;
                curve.push_back(*point);
            }
        }

        for (const auto& level : EnumTable<ImageQuality>::cases) {
            const ImageQuality quality = level.value;
            const QString before = work.filePath(u"ffmpeg.jpg"_s);
            // ffmpeg and JpegCoder both start from the photo file itself, not from the PPM.
            const QStringList arguments = ImageCommand::ffmpegArguments(
                photo, before, ImageCommand::Tool::ffmpegQuality, quality, std::nullopt, {},
                ImageCommand::uprightFilter(ImageSizing::orientation(photo)));
            if (!run(ffmpeg, QStringList{u"-v"_s, u"error"_s} + arguments))
                return 2;
            const QString after = work.filePath(u"ovalith.jpg"_s);
            QElapsedTimer timer;
            timer.start();
            // The timer covers this call alone; the measuring below stays out of the mean.
            const auto error = JpegCoder::encode(photo, after, quality, ImageDimension::same);
            encodeSeconds += double(timer.nsecsElapsed()) / 1e9;
            ++encodes;
            if (error) {
                std::fprintf(stderr, "%s\n", qPrintable(*error));
                return 2;
            }
            const auto ffmpegPoint = measure(before, reference);
            const auto ourPoint = measure(after, reference);
            if (!ffmpegPoint || !ourPoint)
                return 2;
            const auto ffmpegMatch = pointAt(curve, ffmpegPoint->ssim);
            const auto ourMatch = pointAt(curve, ourPoint->ssim);
            // Without a cjpeg file of that SSIM there is no ratio: the row shows "-", and worst
            // and above stay as they are.
            if (ourMatch) {
                const double ratio = double(ourPoint->bytes) / double(ourMatch->bytes);
                worst = std::max(worst, ratio);
                // Counts the unrounded ratio: 1.0004 is printed as 1.000 but still adds one, while
                // exactly 1.0 does not.
                above += ratio > 1.0;
            }
            // Asked separately from the encode, for the chroma column.
            const bool full =
                JpegCoder::settingsFor(reference, quality).chroma == JpegCoder::Chroma::full;
            std::printf("| %s | %s | %lld | %.4f | %s | %s | %lld | %.4f | %s | %s | %s |\n",
                        qPrintable(name), qPrintable(QString::fromUtf16(level.raw)),
                        ffmpegPoint->bytes, ffmpegPoint->ssim, qPrintable(matchText(ffmpegMatch)),
                        qPrintable(ratioText(ffmpegPoint->bytes, ffmpegMatch)), ourPoint->bytes,
                        ourPoint->ssim, qPrintable(matchText(ourMatch)),
                        qPrintable(ratioText(ourPoint->bytes, ourMatch)), full ? "4:4:4" : "4:2:0");
            // Shows each row as soon as it is done, also when the output goes to a file.
            std::fflush(stdout);
        }
        const JpegCoder::ChromaFacts chroma = JpegCoder::chromaFacts(reference);
        // Goes to standard error, which keeps the table on standard output whole.
        std::fprintf(stderr, "%s: chroma smear %.2f, flat blocks %.2f\n", qPrintable(name),
                     chroma.smear, chroma.flatShare);
    }
    std::printf("\nworst ratio %.3f; %d results larger than cjpeg's at their SSIM (goal: none); "
                "%.2f s a result (decoding, searching and encoding)\n",
                worst, above, encodeSeconds / std::max(1, encodes));
    return above == 0 ? 0 : 1;
}
