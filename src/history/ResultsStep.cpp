/*
 * Turns one finished job into a usage signal, counter increments and, for compressions, a history
 * record. record() branches on failure first, then measure() reads the output file on the calling
 * thread and packs the results into an Outcome. apply() hands that to the shared store on the
 * store's thread. The Outcome holds its own copies, so a queued apply() needs neither the job nor
 * the file.
 */
#include "history/ResultsStep.h"

#include "history/ByteCountText.h"
#include "history/CompressionHistoryStore.h"
#include "history/DurationText.h"
#include "settings/Preferences.h"

#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QUuid>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ResultsStep {

namespace {

// The suffix is what follows the last dot, without the dot: "clip.tar.gz" gives "gz". A name
// without a dot, or a URL that is not a local file, gives an empty text.
QString extensionOf(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).suffix();
}

// An unknown input size goes out as "0" with an empty size text; the empty text is what marks it
// as unknown.
void sendError(const Job& job, const QString& error) {
    const std::optional<qint64> inputSize = job.inputFileSize();
    UsageAnalytics::send(
        u"compress.error"_s,
        {
            {u"error"_s, error},
            {u"inputFileSize"_s, QString::number(inputSize.value_or(0))},
            {u"inputFileSizeString"_s, inputSize ? ByteCountText::stored(*inputSize) : QString()},
            {u"inputFileFormat"_s, extensionOf(job.inputFileURL())},
        });
}

} // namespace

std::optional<Outcome> measure(const Job& job) {
    // record() has already turned failed jobs away; the test here keeps measure() correct when it
    // is called on its own.
    if (job.error())
        return std::nullopt;
    const QString outputPath = job.outputFileURL().toLocalFile();
    const QFileInfo output(outputPath);
    if (!output.isFile() || output.size() <= 0)
        return std::nullopt;

    const qint64 outputSize = output.size();
    const std::optional<qint64> knownInputSize = job.inputFileSize();
    const qint64 inputSize = knownInputSize.value_or(0);
    // 10,000,000 bytes in and 4,000,000 out give 6,000,000. An unknown input counts as 0, so the
    // same output gives -4,000,000, which apply() does not add to the savings.
    const qint64 reduced = inputSize - outputSize;
    // Kept in the history file: the same texts in every language.
    const QString inputSizeText = knownInputSize ? ByteCountText::stored(inputSize) : QString();
    const QString reducedText = ByteCountText::stored(reduced);
    const QString outputSizeText = ByteCountText::stored(outputSize);
    const double totalTime = job.totalTime();

    Outcome outcome;
    outcome.kind = job.kind();
    outcome.reduced = reduced;
    outcome.parameters = {
        {u"inputFileSize"_s, QString::number(inputSize)},
        {u"inputFileSizeString"_s, inputSizeText},
        {u"inputFileFormat"_s, extensionOf(job.inputFileURL())},
        {u"outputFileSize"_s, QString::number(outputSize)},
        {u"outputFileSizeString"_s, outputSizeText},
        {u"outputFileFormat"_s, extensionOf(job.outputFileURL())},
        {u"reducedSize"_s, QString::number(reduced)},
        {u"reducedSizeString"_s, reducedText},
        {u"totalTime"_s, QString::number(totalTime, 'g', QLocale::FloatingPointShortest)},
        {u"hardwareAccelerationEnabled"_s,
         prefs::runner::hardwareAccelerationEnabled.read() ? u"true"_s : u"false"_s},
    };

    // The record keeps display texts, and its time is rounded up, so 2.1 is stored as 3 while the
    // parameters above keep the exact value. The percentage is a fraction: 6,000,000 saved of
    // 10,000,000 is stored as 0.6, not 60.
    CompressionHistory& record = outcome.record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.fileName = outputPath;
    record.originalSize = inputSizeText;
    record.compressedSize = outputSizeText;
    record.reducedSize = reducedText;
    record.timeTaken = DurationText::stored(std::ceil(totalTime));
    // An unknown input size divides by 1. A known size of 0 would give no finite percentage
    // (such inputs are refused before any tool runs) and is treated the same way.
    record.reducePercentage = double(reduced) / double(inputSize > 0 ? inputSize : 1);
    return outcome;
}

void apply(const Outcome& outcome) {
    CompressionHistoryStore& store = CompressionHistoryStore::shared();
    HistoryChange change;
    if (outcome.reduced >= 1)
        change.increments.sizeReduced = outcome.reduced; // savings of 0 or less are not taken off
    switch (outcome.kind) {
    case OutputKind::video:
        change.increments.videoCompressed = 1;
        break;
    case OutputKind::image:
        change.increments.imageCompressed = 1;
        break;
    case OutputKind::gifCompress:
        change.increments.gifCompressed = 1;
        break;
    case OutputKind::gif:
        // This case returns early because the code after the switch sends the compression signal
        // and appends the record, neither of which applies to a conversion.
        change.increments.gifConverted = 1;
        store.apply(change);
        UsageAnalytics::send(u"convert.finish.gif"_s, outcome.parameters);
        return;
    }
    UsageAnalytics::send(u"compress.finish"_s, outcome.parameters);
    change.appended.append(outcome.record); // listed only while the history is kept
    store.apply(change);
}

void record(const JobPtr& job) {
    if (const auto error = job->error()) {
        sendError(*job, *error);
        return;
    }
    auto outcome = measure(*job);
    if (!outcome)
        return;
    CompressionHistoryStore& store = CompressionHistoryStore::shared();
    // The store is changed only on its own thread. A caller already there gets the update before
    // record() returns.
    if (QThread::currentThread() == store.thread()) {
        apply(*outcome);
        return;
    }
    // The lambda owns the moved Outcome, since the local one is gone by the time the task runs.
    // The store is the context object: its thread's event loop runs the task, and Qt drops the
    // call if the store is destroyed first.
    QMetaObject::invokeMethod(
        &store, [outcome = std::move(*outcome)] { apply(outcome); }, Qt::QueuedConnection);
}

} // namespace ResultsStep
