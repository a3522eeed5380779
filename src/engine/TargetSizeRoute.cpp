/*
 * Checks whether a search for the target size makes sense, runs the one for the job's kind, then
 * moves the best trial to the job's output path. Leaving with an empty Outcome, before any trial,
 * sends the job to the ordinary route; once the trials are set up, each return has searched set,
 * so a failure is final. The searches report only errors directly: the best file and the sizes
 * reached are read from the shared FitTrials object.
 */
#include "engine/TargetSizeRoute.h"

#include "codecs/MediaProbe.h"
#include "engine/fit/GifFit.h"
#include "engine/fit/PhotoFit.h"
#include "engine/fit/VideoFit.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace TargetSizeRoute {

namespace {

QString sizeText(qint64 bytes) {
    return TargetSize::ofBytes(bytes).label();
}

QString encodesText(int encodes) {
    // English keeps its singular as a text of its own; translations give every plural form.
    return encodes == 1
               ? QCoreApplication::translate("TargetSizeRoute", "%n encode", nullptr, 1)
               : QCoreApplication::translate("TargetSizeRoute", "%n encodes", nullptr, encodes);
}

} // namespace

bool applies(const Job& job) {
    return targetSizeOf(job.outputType()).isSet();
}

QString tooSmallMessage(TargetSize target, qint64 smallestBytes) {
    return QCoreApplication::translate("TargetSizeRoute",
                                       "Cannot fit in %1: the smallest result reached was %2")
        .arg(target.label(), sizeText(smallestBytes));
}

Outcome run(Job& job, const RunSettings& settings, const Hooks& hooks) {
    const OutputType type = job.outputType();
    const TargetSize target = targetSizeOf(type);
    const OutputKind kind = kindOf(type);
    const QString output = job.outputFileURL().toLocalFile();

    std::optional<PhotoFit::Encoder> encoder;
    if (kind == OutputKind::image) {
        // Chosen by the output's suffix, not the input's, and in lower case so that JPG and jpg
        // are treated alike.
        encoder = PhotoFit::encoderFor(QFileInfo(output).suffix().toLower());
        if (!encoder) {
            job.addNote(QCoreApplication::translate(
                "TargetSizeRoute",
                "A target size applies to JPEG, PNG and WebP images; this one was "
                "compressed as usual"));
            return {};
        }
    }
    // A video made into a GIF is a new kind of file: its own size says nothing of the GIF's.
    if (kind != OutputKind::gif && job.inputFileSize() && *job.inputFileSize() <= target.bytes()) {
        job.addNote(QCoreApplication::translate("TargetSizeRoute",
                                                "The input already fits in %1: compressed as usual")
                        .arg(target.label()));
        return {};
    }

    // Stays empty for images, whose search does not take it.
    MediaInfo facts;
    if (kind != OutputKind::image) {
        facts = MediaProbe::probe(job.inputFileURL().toLocalFile());
        job.setInputFacts(facts);
    }
    int expected = PhotoFit::expectedEncodes;
    if (kind == OutputKind::video)
        expected = VideoFit::expectedEncodes;
    else if (kind != OutputKind::image)
        expected = GifFit::expectedEncodes;

    // Images show the share of jobs done, as on their ordinary routes.
    Hooks trialHooks = hooks;
    if (kind == OutputKind::image)
        trialHooks.progress = nullptr;
    FitTrials trials(job, settings, trialHooks, expected);
    if (auto problem = trials.problem())
        return {true, problem};
    std::optional<QString> error;
    switch (kind) {
    case OutputKind::video:
        error = VideoFit::run(job, facts, trials);
        break;
    case OutputKind::gif:
    case OutputKind::gifCompress:
        error = GifFit::run(job, facts, trials);
        break;
    case OutputKind::image:
        // The encoder is set here: an image without one returned above.
        error = PhotoFit::run(job, *encoder, trials);
        break;
    }
    if (error)
        return {true, error};
    // A search can end without an error and still have found nothing that fits. If no trial
    // finished there is no smallest size to name, so that case has its own message.
    if (!trials.bestPath()) {
        if (!trials.smallestBytes())
            return {true, QCoreApplication::translate(
                              "TargetSizeRoute", "No trial encode finished, so nothing fits in %1")
                              .arg(target.label())};
        return {true, tooSmallMessage(target, *trials.smallestBytes())};
    }
    // QFile::rename does not replace an existing file: if something already has the output's name,
    // the job fails here.
    if (!QFile::rename(*trials.bestPath(), output))
        return {true, QCoreApplication::translate(
                          "TargetSizeRoute", "The result that fits could not be moved into place")};
    // Reached only once the best trial has its final name; the failing returns above skip it.
    trials.finish();
    job.addNote(
        QCoreApplication::translate("TargetSizeRoute", "Fitted in %1: %2, after %3")
            .arg(target.label(), sizeText(trials.bestBytes()), encodesText(trials.encodes())));
    return {true, std::nullopt};
}

} // namespace TargetSizeRoute
