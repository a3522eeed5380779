/*
 * Runs gifski again and again until a GIF search has no more settings to try. startOf turns the
 * job into the first quality, width and frame rate; the loop in run then takes settings from
 * GifFitSearch, encodes them into a fresh trial file and reports the size back, which decides the
 * next settings. FitTrials ends up holding the file of the search's best result, if one fits. A
 * stop request or a tool error ends the loop with a message.
 */
#include "engine/fit/GifFit.h"

#include "commands/GifCommand.h"
#include "engine/fit/GifFitSearch.h"

#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace GifFit {

namespace {

// The search's starting point: the job's own quality, width and frame rate.
std::optional<GifFitSearch::Settings> startOf(const Job& job, const MediaInfo& facts) {
    const OutputType type = job.outputType();
    GifFitSearch::Settings start;
    std::optional<int> width;
    double factor = 1;
    const bool knownRate =
        facts.frameRate && std::isfinite(*facts.frameRate) && *facts.frameRate > 0;
    // Whole frames per second, rounded down but at least 1: 29.97 gives 29, 0.5 gives 1, and an
    // unknown, infinite or non-positive rate counts as 20.
    const int ownRate = knownRate ? std::max(1, int(std::trunc(*facts.frameRate))) : 20;
    if (const auto* gif = std::get_if<GifOutput>(&type)) {
        start.quality = GifCommand::qualityValue(gif->gifQuality).toInt();
        factor = sizeFactor(gif->dimension);
        width = facts.width;
        // The job may ask for more frames than the source has; the lower of the two rates is the
        // start.
        start.fps = std::min(gif->fpsValue, ownRate);
    } else if (const auto* compress = std::get_if<GifCompressOutput>(&type)) {
        start.quality = GifCommand::qualityValue(compress->gifQuality).toInt();
        factor = sizeFactor(compress->dimension);
        if (const QSize size = QImageReader(job.inputFileURL().toLocalFile()).size();
            size.isValid() && size.width() > 0)
            width = size.width();
        start.fps = ownRate;
    }
    // Without a width there is nothing to scale or predict from; run turns this into the job's
    // error.
    if (!width)
        return std::nullopt;
    start.width = std::max(1, int(*width * factor));
    return start;
}

QStringList argumentsFor(const GifFitSearch::Settings& settings, const QString& output,
                         const QString& input) {
    QStringList arguments =
        GifCommand::gifCompressArguments(VideoQuality::Kind::high, GifDimension::same,
                                         settings.width, double(settings.fps), output, input);
    // The arguments are built with a fixed quality preset, so the number after the flag is
    // replaced by the exact quality the search asked for.
    const qsizetype quality = arguments.indexOf(u"--quality"_s);
    if (quality >= 0 && quality + 1 < arguments.size())
        arguments[quality + 1] = QString::number(settings.quality);
    return arguments;
}

} // namespace

std::optional<QString> run(const Job& job, const MediaInfo& facts, FitTrials& trials) {
    const OutputType type = job.outputType();
    const qint64 budget = targetSizeOf(type).bytes();
    const auto start = startOf(job, facts);
    if (!start)
        return QCoreApplication::translate(
                   "GifFit",
                   "The picture's size could not be read, so no GIF can be planned to fit %1")
            .arg(targetSizeOf(type).label());
    const QString input = job.inputFileURL().toLocalFile();
    const std::optional<ProgressReader> reader = ProgressReader::forOutput(type, facts.duration);

    GifFitSearch search(*start, budget);
    while (const auto settings = search.next()) {
        if (trials.stopRequested())
            return trials.stoppedMessage();
        const QString output = trials.trialPath(u"gif"_s);
        BuiltCommand command;
        command.program = trials.settings().tools.gifski;
        command.message = GifCommand::toolPathProblem(command.program);
        command.arguments = argumentsFor(*settings, output, input);
        const auto result = trials.runTool(command, output, reader);
        if (result.error)
            return result.error;
        search.record(*settings, *result.bytes);
        // The search must record the trial first: its best matches these settings only if this
        // trial has just become the best. Any other file is removed at once.
        if (search.best() == settings && search.bestBytes() == *result.bytes)
            trials.keep(output, *result.bytes);
        else
            FitTrials::drop(output);
    }
    return std::nullopt;
}

} // namespace GifFit
