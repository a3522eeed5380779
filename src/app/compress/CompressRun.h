#pragma once

#include "app/compress/RunReport.h"
#include "engine/Job.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class CompressBanners;
class CompressOptions;
class JobQueue;
class TrimRanges;
struct InputSet;

// The compress view's run on the main window's job queue and what it left behind: the button,
// the progress line, the result rows and the time and bytes saved.
class CompressRun : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The compress view-model's run")
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    // Follows the inputs and the video format (a conversion to GIF says "Convert").
    Q_PROPERTY(QString compressButtonText READ compressButtonText NOTIFY buttonChanged)
    Q_PROPERTY(QString runningText READ runningText NOTIFY progressChanged)
    // The run's finished work, 0 to 1: the jobs that ended and the parts of running ones.
    Q_PROPERTY(double runProgress READ runProgress NOTIFY progressChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY changed)
    Q_PROPERTY(QString resultHeader READ resultHeader NOTIFY changed)
    Q_PROPERTY(QVariantList results READ resultRows NOTIFY changed)
    Q_PROPERTY(bool hasOutputs READ hasOutputs NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString timeTaken READ timeTaken NOTIFY changed)
    Q_PROPERTY(QString reducedSizeString READ reducedSizeString NOTIFY changed)

public:
    // What the run reads from the rest of the view, and what it tells the world.
    struct Parts {
        JobQueue& runner;
        const InputSet& inputs;
        CompressOptions& options;
        TrimRanges& trimRanges;
        CompressBanners& banners;
    };
    struct Collaborators {
        std::function<void(const FinishNotification&)> post;
        std::function<void(const QList<QUrl>&)> reveal;
    };

    CompressRun(Parts parts, Collaborators with, QObject* parent = nullptr);

    Q_INVOKABLE void compress();
    Q_INVOKABLE void showOutputsInFileManager();
    Q_INVOKABLE void showOutputInFileManager(const QString& path);

    // New inputs: the last run's results go (and its jobs, unless a run is on).
    void inputsSet();
    void inputsCleared();
    // Files that came in while the run is on join it.
    void join(const QList<QUrl>& urls);

    bool isRunning() const;
    QString compressButtonText() const;
    double runProgress() const;
    QString runningText() const;
    bool hasResults() const;
    QString resultHeader() const;
    // One row per job; a single job's error is the run's error message, shown once above.
    QVariantList resultRows() const;
    // Whether a result file is there to show in the file manager.
    bool hasOutputs() const;
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString timeTaken() const { return m_timeTaken.value_or(QString()); }
    QString reducedSizeString() const { return m_reducedSizeString.value_or(QString()); }
    std::optional<QString> reducedSize() const { return m_reducedSizeString; }
    QDateTime startDate() const { return m_startDate; }

signals:
    void changed();
    void buttonChanged();
    void progressChanged();

private:
    QList<JobPtr> buildJobs(const QList<QUrl>& urls) const;
    void finish(const QList<JobPtr>& jobs);

    Parts m_parts;
    Collaborators m_with;
    QList<JobPtr> m_finishedJobs;
    bool m_awaitingRun = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_timeTaken;
    std::optional<QString> m_reducedSizeString;
    QDateTime m_startDate;
};
