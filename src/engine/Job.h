#pragma once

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

// What making a job may do on disk: `full` creates the output folder and, for HEIC and DNG
// inputs, the stand-in JPEG the tools read; `namesOnly` settles the same names and touches
// nothing, for previews of a run.
enum class JobSetUp { full, namesOnly };

// One unit of work: an input file, what to make of it and where the result goes. The output
// location is settled when the job is made. A job is shared between the runner that works on
// it and whoever watches it, so every field that changes after creation is guarded.
class Job {
public:
    Job(const QUrl& inputFileURL, const OutputType& outputType, OutputFolder outputFolder,
        const QString& customOutputFolder, const QString& outputFileNameFormat,
        bool removeInputFile, JobSetUp setUp = JobSetUp::full);

    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    const QUuid& id() const { return m_id; }
    bool removeInputFile() const { return m_removeInputFile; }
    std::optional<qint64> inputFileSize() const { return m_inputFileSize; }
    std::optional<QDateTime> inputFileCreationDate() const { return m_inputFileCreationDate; }
    // The input's access and modification times when the job was made, before anything read it.
    std::optional<FileAttributes::FileTimes> inputFileTimes() const { return m_inputFileTimes; }
    const QUrl& targetOutputURL() const { return m_targetOutputURL; }
    const QUrl& originalOutputURL() const { return m_originalOutputURL; }
    std::optional<QUrl> tmpInputFileURL() const { return m_tmpInputFileURL; }
    // Why the output settings the job was made with cannot be used (an output folder that is
    // not an absolute local folder, a name format with "/"); the job then fails with it and
    // writes nothing.
    std::optional<QString> outputProblem() const { return m_outputProblem; }

    OutputType outputType() const;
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
    // The user's own input: the file a stand-in JPEG replaces, or the input itself.
    QUrl userInputURL() const;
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

    // The pieces of the naming rule, public so callers and tests can use them on their own.
    static QString outputSuffix(const QString& format, const QDateTime& now);
    static QString outputExtension(const OutputType& type, const QUrl& input);

private:
    mutable QMutex m_mutex;
    const QUuid m_id = QUuid::createUuid();
    OutputType m_outputType;
    QUrl m_inputFileURL;
    std::optional<qint64> m_inputFileSize;
    QUrl m_outputFileURL;
    const bool m_removeInputFile;
    std::optional<QDateTime> m_inputFileCreationDate;
    std::optional<FileAttributes::FileTimes> m_inputFileTimes;
    std::optional<QString> m_error;
    double m_totalTime = 0;
    QString m_status;
    QUrl m_targetOutputURL;
    QUrl m_originalOutputURL;
    std::optional<QUrl> m_tmpInputFileURL;
    std::optional<QString> m_outputProblem;
    std::optional<FileStamp> m_inputIdentity;
    QStringList m_notes;
};

using JobPtr = std::shared_ptr<Job>;
Q_DECLARE_METATYPE(JobPtr)
