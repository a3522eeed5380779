/*
 * Runs the trial encodes of a job in a temporary folder and shows them as one rising progress
 * value, although their number is only an estimate. Tool runs and encodes counted by hand advance
 * the same two totals, the encodes spent and the part of the bar used. Beside that, the best
 * trial's file and the smallest size seen are remembered separately.
 */
#include "engine/fit/FitTrials.h"

#include "process/CommandlineHelper.h"
#include "process/ToolFailureText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// The folder is made inside the output's own folder, so problem() should be asked before the first
// trial.
FitTrials::FitTrials(const Job& job, const RunSettings& settings, Hooks hooks, int expectedEncodes)
    : m_settings(settings), m_hooks(std::move(hooks)),
      m_folder(QFileInfo(job.outputFileURL().toLocalFile()).absolutePath() + u"/.fit-XXXXXX"_s),
      m_expected(std::max(1, expectedEncodes)) {}

std::optional<QString> FitTrials::problem() const {
    if (m_folder.isValid())
        return std::nullopt;
    return QCoreApplication::translate("FitTrials",
                                       "The trial encodes have no folder to write in: %1")
        .arg(m_folder.errorString());
}

// Only hands out a name, a new one per call: trial-1, trial-2 and so on.
QString FitTrials::trialPath(const QString& extension) {
    return m_folder.filePath(u"trial-%1.%2"_s.arg(++m_trialCount).arg(extension));
}

void FitTrials::publish(double fraction) {
    // Each command gets a share of what is left, so later and unplanned encodes slow the bar
    // down rather than push it past the end or back to the start.
    if (fraction > m_published) {
        m_published = fraction;
        if (m_hooks.progress)
            m_hooks.progress(m_published);
    }
}

FitTrials::ToolResult FitTrials::runTool(const BuiltCommand& command, const QString& outputPath,
                                         const std::optional<ProgressReader>& reader,
                                         double share) {
    const double remaining = std::max(1.0, m_expected - m_encodes);
    // With 4 expected encodes of share 1, each gets 0.25: 1/4, then 0.75/3, and so on up to 1. A
    // fifth gets nothing, as nothing is left. A share of 0.5 at the start gets 0.125.
    const double span = (1.0 - m_done) * share / remaining;
    const double base = m_done;
    auto handleChunk = [&](const QByteArray& chunk) {
        if (const auto fraction = reader->fractionOf(chunk))
            publish(base + span * ProgressReader::clamp(*fraction));
    };
    CommandlineHelper::Callbacks callbacks;
    if (reader && reader->isActive()) {
        if (reader->readsStandardError())
            callbacks.standardError = handleChunk;
        if (reader->readsStandardOutput())
            callbacks.standardOutput = handleChunk;
    }
    callbacks.started = m_hooks.processStarted;
    callbacks.shouldStop = m_hooks.shouldStop;
    const ProcessOutcome outcome = CommandlineHelper::runProcess(command, callbacks);
    // Booked before the outcome is judged, so a failed run uses up its part of the bar too.
    m_encodes += share;
    m_done = base + span;
    publish(m_done);
    if (outcome.terminated)
        return {std::nullopt, m_hooks.stoppedMessage};
    if (!outcome.succeeded()) {
        drop(outputPath);
        return {std::nullopt, ToolFailureText::describe(outcome, command)};
    }
    if (command.message)
        return {std::nullopt, command.message};
    // Neither a size nor an error is set, so callers must not take a missing size for a failure.
    if (outputPath.isEmpty()) // a pass that writes no result
        return {};
    const QFileInfo output(outputPath);
    if (!output.isFile() || output.size() <= 0)
        return {std::nullopt,
                QCoreApplication::translate("FitTrials", "%1 finished but wrote no result")
                    .arg(QFileInfo(command.program).fileName())};
    noteSize(output.size());
    return {output.size(), std::nullopt};
}

// Books an encode that did not go through runTool, with the same arithmetic.
void FitTrials::countEncode(double share) {
    const double remaining = std::max(1.0, m_expected - m_encodes);
    m_done += (1.0 - m_done) * share / remaining;
    m_encodes += share;
    publish(m_done);
}

void FitTrials::keep(const QString& path, qint64 bytes) {
    // Keeping the same path again must not delete the file that has just become the best.
    if (m_bestPath && *m_bestPath != path)
        drop(*m_bestPath);
    m_bestPath = path;
    m_bestBytes = bytes;
}

void FitTrials::drop(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

void FitTrials::noteSize(qint64 bytes) {
    if (!m_smallest || bytes < *m_smallest)
        m_smallest = bytes;
}

int FitTrials::encodes() const {
    // Shares add up with rounding errors: a sum a hair above 2 still counts as 2, while a true 1.5
    // counts as 2 as well.
    return int(std::ceil(m_encodes - 1e-9));
}
