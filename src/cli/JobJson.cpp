/*
 * Builds the JSON objects that report jobs to scripts: one per finished job, one per input refused
 * before it became a job, and a summary. The summary is fed with the job objects themselves and
 * reads their "status", "seconds" and size values back, so those keys and their types must stay in
 * step between the builders and Summary::add(). Values that are not known are written as null
 * instead of being left out.
 */
#include "cli/JobJson.h"

#include <QJsonArray>

#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace JobJson {

namespace {

QString kindText(OutputKind kind) {
    switch (kind) {
    case OutputKind::video:
        return u"video"_s;
    case OutputKind::image:
        return u"image"_s;
    case OutputKind::gif:
        return u"gif"_s;
    case OutputKind::gifCompress:
        return u"gifCompress"_s;
    }
    return {};
}

// Null keeps an unknown size apart from a file of 0 bytes.
QJsonValue size(std::optional<qint64> bytes) {
    return bytes ? QJsonValue(*bytes) : QJsonValue(QJsonValue::Null);
}

} // namespace

// These words are both the output format and what Summary::add() compares with, so they are not
// translated.
QString statusText(Status status) {
    switch (status) {
    case Status::ok:
        return u"ok"_s;
    case Status::failed:
        return u"failed"_s;
    case Status::skipped:
        return u"skipped"_s;
    case Status::stopped:
        return u"stopped"_s;
    }
    return {};
}

QJsonObject finished(const Job& job, Status status) {
    // The user's own file, not the temporary JPEG that stood in for a HEIC or DNG input.
    const QUrl input = job.tmpInputFileURL().value_or(job.inputFileURL());
    const std::optional<qint64> inputSize = job.inputFileSize();
    std::optional<qint64> outputSize;
    QJsonValue output = QJsonValue::Null;
    QJsonValue error = QJsonValue::Null;
    // An output path and size are reported for a successful job alone; for the other statuses both
    // stay null, and so do the savings worked out from them.
    if (status == Status::ok) {
        const QString path = job.outputFileURL().toLocalFile();
        output = path;
        outputSize = QFileInfo(path).size();
    } else if (status == Status::stopped) {
        error = u"compression stopped"_s;
    } else {
        error = job.error().value_or(QString());
    }
    QJsonValue saved = QJsonValue::Null;
    QJsonValue savedPercent = QJsonValue::Null;
    // From 1000 to 400 bytes gives saved 600 and savedPercent 60; from 1000 to 1200 gives -200 and
    // -20. An empty input still gets "saved", but its percentage stays null to avoid dividing by
    // zero.
    if (inputSize && outputSize) {
        saved = *inputSize - *outputSize;
        if (*inputSize > 0)
            savedPercent = 100.0 * double(*inputSize - *outputSize) / double(*inputSize);
    }
    return {{u"type"_s, u"job"_s},
            {u"status"_s, statusText(status)},
            {u"kind"_s, kindText(job.kind())},
            {u"input"_s, input.toLocalFile()},
            {u"output"_s, output},
            {u"inputSize"_s, size(inputSize)},
            {u"outputSize"_s, size(outputSize)},
            {u"saved"_s, saved},
            {u"savedPercent"_s, savedPercent},
            {u"seconds"_s, status == Status::stopped ? 0.0 : job.totalTime()},
            {u"error"_s, error},
            // What the result line says under "note:" (an input kept, a size fitted).
            {u"notes"_s, QJsonArray::fromStringList(job.notes())}};
}

// Has the same keys as finished() except "notes", with null for what only a job could supply.
QJsonObject refused(const QString& printablePath, const QByteArray& rawPath, Status status,
                    const QString& reason) {
    QJsonObject object{{u"type"_s, u"job"_s},
                       {u"status"_s, statusText(status)},
                       {u"kind"_s, QJsonValue::Null},
                       {u"input"_s, printablePath},
                       {u"output"_s, QJsonValue::Null},
                       {u"inputSize"_s, QJsonValue::Null},
                       {u"outputSize"_s, QJsonValue::Null},
                       {u"saved"_s, QJsonValue::Null},
                       {u"savedPercent"_s, QJsonValue::Null},
                       {u"seconds"_s, 0.0},
                       {u"error"_s, reason}};
    // Bytes that are not valid UTF-8 do not survive the round trip: 0xFF decodes to U+FFFD, which
    // encodes as EF BF BD. Such a path is added in Base64 ("/w==" for that byte), so a script can
    // recover the exact name.
    if (!rawPath.isEmpty() && QString::fromUtf8(rawPath).toUtf8() != rawPath)
        object.insert(u"inputBase64"_s, QString::fromLatin1(rawPath.toBase64()));
    return object;
}

void Summary::add(const QJsonObject& jobObject) {
    const QString status = jobObject.value(u"status"_s).toString();
    seconds += jobObject.value(u"seconds"_s).toDouble();
    if (status == statusText(Status::skipped)) {
        ++skipped;
    } else if (status != statusText(Status::ok)) {
        // A stopped job lands here as well, since anything neither skipped nor ok counts as
        // failed. The "stopped" value of the summary is separate and is not set by this method.
        ++failed;
    } else {
        ++succeeded;
        // Sizes are summed for successful jobs only, so "saved" in the summary compares inputs
        // with outputs that exist. A null size reads as 0.
        inputSize += jobObject.value(u"inputSize"_s).toInteger();
        outputSize += jobObject.value(u"outputSize"_s).toInteger();
    }
}

QJsonObject Summary::object() const {
    return {{u"type"_s, u"summary"_s},
            {u"succeeded"_s, succeeded},
            {u"failed"_s, failed},
            {u"skipped"_s, skipped},
            {u"inputSize"_s, inputSize},
            {u"outputSize"_s, outputSize},
            {u"saved"_s, inputSize - outputSize},
            {u"seconds"_s, seconds},
            {u"stopped"_s, stopped}};
}

// The compact form has no line breaks, and those inside strings are escaped, so one object is one
// line; the caller adds the newline.
QString line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace JobJson
