#pragma once

#include "commands/CommandTarget.h"
#include "engine/JobSpec.h"
#include "model/OutputFolder.h"
#include "model/OutputType.h"
#include "platform/FileAttributes.h"
#include "storage/FileStamp.h"

#include <QDateTime>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

// What making a job may do on disk: `full` creates the output folder; `namesOnly` settles the
// same names and touches nothing, for previews of a run.
enum class JobSetUp { full, namesOnly };

// One unit of work: an input file, what to make of it and where the result goes. The output
// location is settled when the job is made. A job is shared between the runner that works on
// it and whoever watches it, so every field that changes after creation is guarded.
class Job {
public:
    explicit Job(JobSpec jobSpec, JobSetUp setUp = JobSetUp::full);
    // The job of JobSpec::make at this moment.
    Job(const QUrl& inputFileURL, const OutputType& outputType, OutputFolder outputFolder,
        const QString& customOutputFolder, const QString& outputFileNameFormat,
        bool removeInputFile, JobSetUp setUp = JobSetUp::full);

    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // What the job is, as it was made; never changes.
    const JobSpec& jobSpec() const { return m_jobSpec; }
    const QUuid& id() const { return m_jobSpec.id; }
    bool removeInputFile() const { return m_jobSpec.removeInput; }
    std::optional<qint64> inputFileSize() const { return m_jobSpec.inputSize; }
    std::optional<QDateTime> inputFileCreationDate() const { return m_jobSpec.inputCreationDate; }
    // The input's access and modification times when the job was made, before anything read it.
    std::optional<FileAttributes::FileTimes> inputFileTimes() const { return m_jobSpec.inputTimes; }
    const QUrl& targetOutputURL() const { return m_jobSpec.targetOutput; }
    const QUrl& originalOutputURL() const { return m_jobSpec.firstFreeOutput; }
    std::optional<QString> outputProblem() const { return m_jobSpec.outputProblem; }
    std::optional<QUrl> tmpInputFileURL() const;

    OutputType outputType() const;
    // What the job's tool reads and writes now, for its command.
    CommandTarget commandTarget() const;
    // The facts of the input the tool reads, once the queue has probed it.
    void setInputFacts(const MediaInfo& facts);
    void setOutputType(const OutputType& type);
    OutputKind kind() const { return kindOf(outputType()); }
    QUrl inputFileURL() const;
    void setInputFileURL(const QUrl& url);
    QUrl outputFileURL() const;
    void setOutputFileURL(const QUrl& url);
    std::optional<QString> error() const;
    void setError(const std::optional<QString>& error);
    double totalTime() const;
    void setTotalTime(double seconds);
    QString status() const;
    void setStatus(const QString& status);
    // How far the running job is, 0 to 1, as its tool reports it; 1 once it has ended.
    double progress() const;
    void setProgress(double fraction);
    // The user's own input: the file a stand-in JPEG replaces, or the input itself.
    QUrl userInputURL() const;
    // Whether the tools read the input through a stand-in JPEG (HEIC and DNG images), which the
    // queue makes when the job starts (see StandInLease).
    bool readsThroughStandIn() const { return m_jobSpec.readsThroughStandIn; }
    // The stand-in is made: the job reads it from now on. Nothing when one is in use already.
    void useStandIn(const QString& standInPath);
    // Ends the use of the stand-in JPEG, if one is in use: the input points back at the user's
    // file and the stand-in's path is returned for deletion. Nothing the second time.
    std::optional<QString> takeStandIn();
    // What the runner read when the job started, to tell whether the input changed before it is
    // removed.
    std::optional<FileStamp> inputIdentity() const;
    void setInputIdentity(const std::optional<FileStamp>& identity);
    // Things the user should know about a job that succeeded (an input that was kept, a
    // shortened name), in the order they happened.
    QStringList notes() const;
    void addNote(const QString& note);
    // The input changed while the job read it (a download resumed, a recorder appending): its
    // result was discarded, and a watched folder takes the file again once it has settled.
    bool inputChangedWhileRunning() const;
    void setInputChangedWhileRunning();

    // The pieces of the naming rule (see JobSpec).
    static QString outputSuffix(const QString& format, const QDateTime& now) {
        return JobSpec::outputSuffix(format, now);
    }
    static QString outputExtension(const OutputType& type, const QUrl& input) {
        return JobSpec::outputExtension(type, input);
    }

private:
    const JobSpec m_jobSpec;
    mutable QMutex m_mutex;  // guards what follows: the job's running state
    OutputType m_outputType; // the running pass's: a retry lowers the quality
    QUrl m_inputFileURL;     // what the tool reads: the user's file or its stand-in
    QUrl m_outputFileURL;
    std::optional<QString> m_error;
    double m_totalTime = 0;
    QString m_status;
    double m_progress = 0;
    std::optional<QUrl> m_tmpInputFileURL;
    std::optional<FileStamp> m_inputIdentity;
    std::optional<MediaInfo> m_inputFacts;
    QStringList m_notes;
    bool m_inputChangedWhileRunning = false;
};

using JobPtr = std::shared_ptr<Job>;
Q_DECLARE_METATYPE(JobPtr)
