#pragma once

#include "commands/ProgressReader.h"
#include "engine/Job.h"
#include "process/BuiltCommand.h"
#include "settings/RunSettings.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class ProcessHandle;

// The trial encodes of one job's search for a result that fits: each writes its own file in a
// private folder inside the job's staging folder (gone with the search), the best one found so
// far is kept, and the trials' progress adds up to the job's, never going back.
class FitTrials {
public:
    struct Hooks {
        std::function<void(ProcessHandle*)> processStarted; // null again once the tool ended
        std::function<bool()> shouldStop;
        std::function<void(double)> progress; // the job's fraction done
        QString stoppedMessage;               // the job's error when a stop ends the search
    };

    // `expectedEncodes` spreads the progress; more encodes than expected slow it down instead
    // of overrunning it.
    FitTrials(const Job& job, const RunSettings& settings, Hooks hooks, int expectedEncodes);

    const RunSettings& settings() const { return m_settings; }
    // Why no trial can be written (the private folder could not be made); nothing when fine.
    std::optional<QString> problem() const;

    // A fresh file name in the private folder, with the given extension.
    QString trialPath(const QString& extension);
    QString folder() const { return m_folder.path(); }

    // Runs one trial's tool; the size of what it wrote, or the job's error. `share` is the part
    // of one encode this command is (the passes of a two-pass encode are halves).
    struct ToolResult {
        std::optional<qint64> bytes;
        std::optional<QString> error;
    };
    ToolResult runTool(const BuiltCommand& command, const QString& outputPath,
                       const std::optional<ProgressReader>& reader, double share = 1.0);
    // An encode done in process (no tool) counts here.
    void countEncode(double share = 1.0);
    bool stopRequested() const { return m_hooks.shouldStop && m_hooks.shouldStop(); }
    const QString& stoppedMessage() const { return m_hooks.stoppedMessage; }

    // Keeps `path` (`bytes` long) as the best result so far, removing the previous best.
    void keep(const QString& path, qint64 bytes);
    // Removes a trial that is not kept.
    static void drop(const QString& path);
    std::optional<QString> bestPath() const { return m_bestPath; }
    qint64 bestBytes() const { return m_bestBytes; }
    void noteSize(qint64 bytes);
    std::optional<qint64> smallestBytes() const { return m_smallest; }
    int encodes() const;
    // The search found its result: the job's progress is complete.
    void finish() { publish(1.0); }

private:
    void publish(double fraction);

    const RunSettings& m_settings;
    Hooks m_hooks;
    QTemporaryDir m_folder;
    int m_expected;
    int m_trialCount = 0;
    double m_encodes = 0;   // whole encodes; a pass is half of one
    double m_done = 0;      // the progress reached by finished commands
    double m_published = 0; // never goes back
    std::optional<QString> m_bestPath;
    qint64 m_bestBytes = 0;
    std::optional<qint64> m_smallest;
};
