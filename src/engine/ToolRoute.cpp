/*
 * Runs a job's tool to its end and turns what happened into an error, a request to run again, or
 * plain success. Output chunks feed the progress reader while the tool runs. Afterwards the checks
 * go in a fixed order: a failed run, a result that saved nothing, a message carried by the
 * command, and last a missing or empty result.
 */
#include "engine/ToolRoute.h"

#include "engine/OutputGuard.h"
#include "process/CommandlineHelper.h"
#include "process/ToolFailureText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ToolRoute {

// The order decides overlaps: an mkv input that becomes a GIF shows "Compressing", because the
// extension is tested before the GIF kinds.
QString initialStatus(OutputKind kind, const QString& lowerInputExtension, bool isRetry) {
    if (isRetry)
        return QCoreApplication::translate("ToolRoute", "Retrying");
    if (lowerInputExtension == u"mkv" || kind == OutputKind::image)
        return QCoreApplication::translate("ToolRoute", "Compressing");
    if (kind == OutputKind::gif || kind == OutputKind::gifCompress)
        return QCoreApplication::translate("ToolRoute", "Converting");
    return QCoreApplication::translate("ToolRoute", "Preparing");
}

Outcome run(Job& job, const BuiltCommand& command, const std::optional<ProgressReader>& reader,
            bool retry, const Hooks& hooks) {
    // Uses the reader without a check, so it may be installed only inside the test below.
    auto handleChunk = [&](const QByteArray& chunk) {
        if (const auto fraction = reader->fractionOf(chunk); fraction && hooks.progress)
            hooks.progress(*fraction);
    };
    CommandlineHelper::Callbacks callbacks;
    if (reader && reader->isActive()) {
        if (reader->readsStandardError())
            callbacks.standardError = handleChunk;
        if (reader->readsStandardOutput())
            callbacks.standardOutput = handleChunk;
    }
    callbacks.started = hooks.processStarted;
    callbacks.shouldStop = hooks.shouldStop;

    const ProcessOutcome outcome = CommandlineHelper::runProcess(command, callbacks);

    if (!outcome.succeeded()) {
        // A tool that never launched has written nothing of its own to remove.
        if (!outcome.launchError)
            OutputGuard::removePartialResult(job);
        // The command's own message replaces the described failure, except when the run was
        // terminated.
        if (outcome.terminated || !command.message)
            return {ToolFailureText::describe(outcome, command), false};
        return {command.message, false};
    }

    const QString outputPath = job.outputFileURL().toLocalFile();
    const QFileInfo output(outputPath);
    // An equal size counts as no gain: 500 bytes from 500 asks for a retry. When no lower type
    // exists, the result stays and the later checks judge it.
    if (retry && output.exists() && output.size() >= job.inputFileSize().value_or(0)) {
        if (auto lowered = OutputGuard::loweredOutputType(job.outputType())) {
            job.setOutputType(*lowered);
            QFile::remove(outputPath);
            return {std::nullopt, true};
        }
    }
    if (command.message)
        return {command.message, false};
    if (!output.isFile() || output.size() <= 0)
        return {QCoreApplication::translate("ToolRoute", "%1 finished but wrote no result")
                    .arg(QFileInfo(command.program).fileName()),
                false};
    return {};
}

} // namespace ToolRoute
