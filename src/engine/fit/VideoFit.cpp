/*
 * Runs the encode and measure loop that brings a video under its target size. The job's options
 * and the media facts become a plan's source; the plan proposes rates, two tool passes encode
 * them, and the measured size goes back to the plan for the next proposal. Fitting results gather
 * in `trials`, while the return value carries only errors and the stop message.
 */
#include "engine/fit/VideoFit.h"

#include "commands/BitrateVideoCommand.h"
#include "engine/fit/VideoBitratePlan.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace VideoFit {

std::optional<QString> run(const Job& job, const MediaInfo& facts, FitTrials& trials) {
    const OutputType type = job.outputType();
    // The job must have a video output: std::get throws on any other alternative.
    const VideoOutput options = std::get<VideoOutput>(type);
    const qint64 budget = options.targetSize.bytes();
    const QString input = job.inputFileURL().toLocalFile();
    const QString extension = QFileInfo(job.outputFileURL().toLocalFile()).suffix();
    const VideoCommand::Settings settings = VideoCommand::Settings::of(trials.settings());

    std::optional<double> seconds = facts.duration;
    // A trim counts only with both ends set. With no length at all, 0 goes into the plan, first()
    // returns nothing and the message below is given.
    if (options.startTime && options.endTime)
        seconds = options.endTime->seconds() - options.startTime->seconds();
    VideoBitratePlan::Source source;
    source.seconds = seconds.value_or(0);
    const bool turned = facts.rotation == 90 || facts.rotation == 270;
    source.width = facts.width.value_or(0);
    source.height = facts.height.value_or(0);
    if (turned)
        std::swap(source.width, source.height);
    source.frameRate = BitrateVideoCommand::resultFrameRate(facts, settings);
    // When any of these fails, the plan gives the sound 0 kbps and the picture the whole rate.
    source.withSound = options.hasAudio && !options.removeAudio && facts.audioTrackCount > 0;

    VideoBitratePlan plan(source, budget);
    std::optional<VideoBitratePlan::Encode> encode = plan.first();
    if (!encode)
        return QCoreApplication::translate(
                   "VideoFit",
                   "The video's length or picture size could not be read, so no bitrate can be "
                   "chosen to fit %1")
            .arg(options.targetSize.label());

    // Both passes get the same prefix, since the second pass of a two-pass encode reads the
    // statistics the first one wrote.
    const QString logPrefix = trials.folder() + u"/passlog"_s;
    const std::optional<ProgressReader> reader =
        facts.duration ? std::optional(ProgressReader::forOutput(type, facts.duration))
                       : std::nullopt;
    while (encode) {
        if (trials.stopRequested())
            return trials.stoppedMessage();
        const BitrateVideoCommand::Rates rates{encode->videoKbps, encode->audioKbps,
                                               encode->shortSide};
        const QString output = trials.trialPath(extension);
        for (int pass = 1; pass <= 2; ++pass) {
            const BuiltCommand command = BitrateVideoCommand::build(
                input, output, options, facts, settings, rates, pass, logPrefix);
            const auto result =
                trials.runTool(command, pass == 2 ? output : QString(), reader, 0.5);
            if (result.error)
                return result.error;
            // The first pass is run without an output path, so there is no size to judge yet;
            // `bytes` is read only after the second.
            if (pass == 1)
                continue;
            // Of the results that fit, the largest is the best: the most bits for the picture.
            if (*result.bytes <= budget && *result.bytes > trials.bestBytes())
                trials.keep(output, *result.bytes);
            else
                FitTrials::drop(output);
            // This runs in the last pass, so the inner loop ends here and the outer one tests the
            // new proposal. With two retries allowed, a search makes at most three encodes.
            encode = plan.next(*encode, *result.bytes);
        }
    }
    // Reached even when no result fitted, so the caller has to look in `trials` to tell.
    return std::nullopt;
}

} // namespace VideoFit
