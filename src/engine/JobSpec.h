#pragma once

#include "model/OutputFolder.h"
#include "model/OutputType.h"
#include "platform/FileAttributes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

// What a job is, settled once when it is made and never changed afterwards: the user's input
// and what was read of it then, what to make of it, and where the result goes. The job's
// running state (the pass's quality, the file the tool reads, the result's path, status and
// error) lives beside it in Job.
struct JobSpec {
    QUuid id;
    QUrl input; // the user's own file
    OutputType outputType;
    bool removeInput = false;
    std::optional<qint64> inputSize;
    std::optional<QDateTime> inputCreationDate;
    std::optional<FileAttributes::FileTimes> inputTimes; // access and modification
    // HEIC and DNG images: the tools read a JPEG copy, made when the job starts.
    bool readsThroughStandIn = false;
    // The name the result is meant to have, and the first free name when the job was made,
    // which the result is written under until it can take the first (see AfterJobSteps).
    QUrl targetOutput;
    QUrl firstFreeOutput;
    // Why the output settings cannot be used (an output folder that is not an absolute local
    // folder, a name format with "/"); the job then fails with it and writes nothing.
    std::optional<QString> outputProblem;
    // What the user should know about the naming (a shortened name).
    QStringList notes;

    // What a job for `input` is: its name settled by the folder choice and the name format
    // at `now`, numbered past the names already taken. Reads the input's facts and which names
    // exist; writes nothing.
    static JobSpec make(const QUrl& input, const OutputType& outputType, OutputFolder outputFolder,
                        const QString& customOutputFolder, const QString& outputFileNameFormat,
                        bool removeInput, const QDateTime& now);

    // The pieces of the naming rule, public so callers and tests can use them on their own.
    static QString outputSuffix(const QString& format, const QDateTime& now);
    static QString outputExtension(const OutputType& type, const QUrl& input);
};
