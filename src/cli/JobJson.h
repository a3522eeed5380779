#pragma once

#include "engine/Job.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The machine-readable account of a run (`--json`): one object per line, "type" "job" for
// each finished (or refused) input and "summary" at the end.
//
// Paths are JSON strings. A name that is not valid UTF-8 cannot be one, so its "input" holds
// the printable form (each byte that is not part of valid UTF-8 written as \xNN) and
// "inputBase64" holds the exact bytes, base64-encoded.
namespace JobJson {

enum class Status { ok, failed, skipped, stopped };
QString statusText(Status status);

// A job that ran (ok or failed) or never ran because the run was stopped.
QJsonObject finished(const Job& job, Status status);
// An input that never became a job: refused (failed) or not a supported kind (skipped).
QJsonObject refused(const QString& printablePath, const QByteArray& rawPath, Status status,
                    const QString& reason);

// Totals over the jobs of the run.
struct Summary {
    int succeeded = 0;
    int failed = 0;
    int skipped = 0;
    qint64 inputSize = 0;  // of the jobs that succeeded
    qint64 outputSize = 0; // of their results
    double seconds = 0;
    bool stopped = false;

    void add(const QJsonObject& jobObject);
    QJsonObject object() const;
};

// One compact line of JSON text, without the line end.
QString line(const QJsonObject& object);

} // namespace JobJson
