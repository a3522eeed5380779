/*
 * Makes the trial files for still images and keeps the best one that fits. JPEG and WebP decode
 * the picture once and share one loop, searchQualityThenSize, which passes each step of
 * PhotoFitSearch to an encoder callback that works in memory and writes the result out. PNG has
 * its own loop, in which a bisection picks rungs of PngFitLadder and pngquant runs on a prepared
 * file. Both loops check for a stop before each trial, record its size, and only then decide
 * whether its file is kept or dropped.
 */
#include "engine/fit/PhotoFit.h"

#include "codecs/ImageSizing.h"
#include "codecs/WebPCoder.h"
#include "commands/ImageCommand.h"
#include "engine/fit/PhotoFitSearch.h"
#include "engine/fit/PngFitLadder.h"
#include "engine/fit/QualityBisection.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace PhotoFit {

// The comparison is exact, so the extension must already be in lower case, without a dot.
std::optional<Encoder> encoderFor(const QString& lowerOutputExtension) {
    if (lowerOutputExtension == u"jpg" || lowerOutputExtension == u"jpeg")
        return Encoder::jpeg;
    if (lowerOutputExtension == u"webp")
        return Encoder::webp;
    if (lowerOutputExtension == u"png")
        return Encoder::png;
    return std::nullopt;
}

// Levels outside the range are clamped. A search over all levels starts at 88, 1 and 44 when the
// top is too large and the bottom fits, which are qualities 97, 10 and 53.
int stillQuality(int level) {
    return 9 + std::clamp(level, 1, stillLevels);
}

namespace {

QString cannotDecode(const QString& input) {
    return QCoreApplication::translate("PhotoFit", "Failed to load image %1").arg(input);
}

// One trial: the encoded file's size, or the job's error.
using Encode = std::function<FitTrials::ToolResult(ImageDimension, int level, const QString&)>;

// The callback owns everything specific to a format; this loop only needs a size or an error from
// it. An error ends the whole search, since a failed encode has no size to learn from.
std::optional<QString> searchQualityThenSize(const Job& job, int lowest, int highest,
                                             const QString& extension, FitTrials& trials,
                                             const Encode& encode) {
    const ImageOutput image = std::get<ImageOutput>(job.outputType());
    PhotoFitSearch search(lowest, highest, image.imageDimension, image.targetSize.bytes());
    while (const auto step = search.next()) {
        if (trials.stopRequested())
            return trials.stoppedMessage();
        const QString output = trials.trialPath(extension);
        const auto result = encode(step->dimension, step->level, output);
        if (result.error)
            return result.error;
        search.record(*step, *result.bytes);
        // Holds only when this trial has just become the best, because the search does not propose
        // the same step twice. Keeping it removes the file of the previous best.
        if (search.best() == step)
            trials.keep(output, *result.bytes);
        else
            FitTrials::drop(output);
    }
    return std::nullopt;
}

// A decoded picture at each size step, each made once.
class SizedImages {
public:
    explicit SizedImages(QImage decoded) : m_decoded(std::move(decoded)) {}
    // The reference points into the hash, so use it before asking for another size: an insertion
    // may move the entries. The unscaled entry shares its pixels with the decoded picture, as
    // QImage copies only on write.
    const QImage& at(ImageDimension dimension) {
        auto it = m_sized.find(int(dimension));
        if (it == m_sized.end())
            it = m_sized.insert(
                int(dimension),
                dimension == ImageDimension::same
                    ? m_decoded
                    : ImageSizing::resize(m_decoded,
                                          ImageSizing::targetSize(m_decoded.size(), dimension)));
        return *it;
    }

private:
    QImage m_decoded;
    QHash<int, QImage> m_sized;
};

// Writes one in-process result to its trial file. The flush is part of the check because QFile
// buffers its writes, and a full disk may show only there. The size is noted here because these
// trials do not go through runTool.
FitTrials::ToolResult written(const QString& output, const QByteArray& data, FitTrials& trials) {
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        return {std::nullopt,
                QCoreApplication::translate("PhotoFit", "Failed to write the image: ") +
                    file.errorString()};
    trials.noteSize(data.size());
    return {data.size(), std::nullopt};
}

// JPEG in process with libjpeg (through Qt), whose quality scale is fine enough for a budget:
// ffmpeg's JPEG scale moves in steps of a fifth or more of the size at its top.
std::optional<QString> runJpeg(const Job& job, FitTrials& trials) {
    const QString input = job.inputFileURL().toLocalFile();
    QImage decoded = ImageSizing::decode(input);
    if (decoded.isNull())
        return cannotDecode(input);
    if (decoded.hasAlphaChannel()) { // JPEG has no transparency: shown on white, as viewers do
        QImage flat(decoded.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is assigned on.
        QPainter(&flat).drawImage(0, 0, decoded);
        decoded = flat;
    }
    // Flattening comes before the resizing, so every size step is made from the opaque picture and
    // it is done only once.
    SizedImages sized(decoded);
    return searchQualityThenSize(
        job, 1, stillLevels, u"jpg"_s, trials,
        [&](ImageDimension dimension, int level, const QString& output) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(stillQuality(level));
            // Optimized Huffman tables make the file smaller without changing the pixels, which
            // leaves more of the budget for quality.
            writer.setOptimizedWrite(true);
            const bool ok = writer.write(sized.at(dimension));
            // Counted before the result is checked, so a failed encode also counts as work done.
            trials.countEncode();
            if (!ok)
                return FitTrials::ToolResult{
                    std::nullopt,
                    QCoreApplication::translate("PhotoFit", "Failed to encode JPEG image: ") +
                        writer.errorString()};
            return written(output, data, trials);
        });
}

std::optional<QString> runWebp(const Job& job, FitTrials& trials) {
    const QString input = job.inputFileURL().toLocalFile();
    const QImage decoded = ImageSizing::decode(input);
    if (decoded.isNull())
        return cannotDecode(input);
    // Decided once from the decoded picture, so all size steps are encoded with the same choice
    // about transparency.
    const bool withAlpha = decoded.hasAlphaChannel();
    SizedImages sized(decoded);
    return searchQualityThenSize(
        job, 1, stillLevels, u"webp"_s, trials,
        [&](ImageDimension dimension, int level, const QString& output) {
            QString why;
            const QByteArray data = WebPCoder::encodeImage(
                sized.at(dimension), float(stillQuality(level)), withAlpha, &why);
            trials.countEncode();
            // Empty data is the sign of failure here; the reason comes back through the last
            // argument.
            if (data.isEmpty())
                return FitTrials::ToolResult{
                    std::nullopt,
                    QCoreApplication::translate("PhotoFit", "Failed to encode WebP image: ") + why};
            return written(output, data, trials);
        });
}

// Searches the PNG ladder by position instead of by quality. Decoding and resizing happen only
// when a rung needs a size that has not been prepared yet, so rungs that differ just in quality or
// colours reuse one source file.
std::optional<QString> runPng(const Job& job, FitTrials& trials) {
    const QString input = job.inputFileURL().toLocalFile();
    const ImageOutput options = std::get<ImageOutput>(job.outputType());
    const QList<PngFitLadder::Step> ladder = PngFitLadder::steps(options.imageDimension);
    QImage decoded;
    QHash<int, QString> prepared; // an upright PNG per size step, for pngquant to read
    const int top = int(ladder.size()) - 1;
    // The trial limit matters only for long ladders, since halving needs few steps: the top, the
    // bottom, then the middle of what is left.
    QualityBisection search(0, top, options.targetSize.bytes(), PngFitLadder::maxTrials);
    while (const auto level = search.next()) {
        if (trials.stopRequested())
            return trials.stoppedMessage();
        // The ladder runs from best to smallest, while the bisection expects higher levels to be
        // better and larger, so the index is reversed. With 11 rungs, level 10 is the first rung,
        // level 0 the last, and the middle level 5 is the rung with 128 colours.
        const PngFitLadder::Step& step = ladder.at(top - *level);
        auto source = prepared.constFind(int(step.dimension));
        if (source == prepared.cend()) {
            // The picture is decoded on the first trial and then kept for later sizes; a null
            // image after this attempt means it could not be read.
            if (decoded.isNull())
                decoded = ImageSizing::decode(input);
            if (decoded.isNull())
                return cannotDecode(input);
            const auto target = ImageSizing::targetSize(decoded.size(), step.dimension);
            const QImage image = step.dimension == ImageDimension::same
                                     ? decoded
                                     : ImageSizing::resize(decoded, target);
            // The source for pngquant lives in the same private folder as the trials but is never
            // offered as a result, so its size is not recorded.
            const QString path = trials.trialPath(u"png"_s);
            QImageWriter writer(path, "png");
            writer.setCompression(20); // read once by pngquant, then deleted
            if (!writer.write(image))
                return QCoreApplication::translate("PhotoFit",
                                                   "Failed to prepare the image for pngquant: ") +
                       writer.errorString();
            source = prepared.insert(int(step.dimension), path);
        }
        const QString output = trials.trialPath(u"png"_s);
        BuiltCommand command{trials.settings().tools.pngquant,
                             PngFitLadder::arguments(step, *source, output),
                             ImageCommand::toolPathProblem(ImageCommand::Tool::pngquant,
                                                           trials.settings().tools.pngquant)};
        command.exitMessages = ImageCommand::pngquantExitMessages();
        const auto result = trials.runTool(command, output, std::nullopt);
        if (result.error)
            return result.error;
        search.record(*level, *result.bytes);
        // The bisection tries a level at most once, so an equal level means that this very trial
        // is the best.
        if (search.best() && search.best()->level == *level)
            trials.keep(output, *result.bytes);
        else
            FitTrials::drop(output);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> run(const Job& job, Encoder encoder, FitTrials& trials) {
    switch (encoder) {
    case Encoder::jpeg:
        return runJpeg(job, trials);
    case Encoder::webp:
        return runWebp(job, trials);
    case Encoder::png:
        return runPng(job, trials);
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

} // namespace PhotoFit
