/*
 * Turns a finished job into its printed account, choosing the form by whether the job carries an
 * error. A failure needs only the input and the message; a success also compares the input's size
 * with that of the result, read from disk during the call, so the result must still be in place.
 */
#include "cli/JobResultLine.h"

#include "history/ByteCountText.h"
#include "model/ControlCharacters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace JobResultLine {

// Only the absence of an error is tested, not whether the job ran. Callers must know that first,
// as `OpenCommand::run` does with its set of finished jobs.
bool succeeded(const Job& job) {
    return !job.error().has_value();
}

QString format(const Job& job) {
    const QString input = ControlCharacters::escaped(job.inputFileURL().toLocalFile());
    const QString seconds = QLocale().toString(job.totalTime(), 'f', 1) + u" s"_s;
    if (const auto error = job.error())
        return u"FAILED "_s + input + u": "_s + ControlCharacters::escaped(*error);
    const QString outputPath = job.outputFileURL().toLocalFile();
    const qint64 outputSize = QFileInfo(outputPath).size();
    const QString output = ControlCharacters::escaped(outputPath);
    const qint64 inputSize = job.inputFileSize().value_or(0);
    QString line = u"OK "_s + input + u" -> "_s + output + u" ("_s +
                   ByteCountText::format(inputSize) + u" -> "_s + ByteCountText::format(outputSize);
    // An unknown input size counts as 0 and skips the percentage, which would otherwise divide by
    // zero. From 10 MB to 4 MB gives 60, "saved 60%"; from 4 MB to 5 MB gives -25, "grew 25%".
    if (inputSize > 0) {
        const double percent = 100.0 * double(inputSize - outputSize) / double(inputSize);
        line += (percent >= 0 ? QCoreApplication::translate("JobResultLine", ", saved ")
                              : QCoreApplication::translate("JobResultLine", ", grew ")) +
                QString::number(std::abs(percent), 'f', 0) + u'%';
    }
    line += u", "_s + seconds + u')';
    for (const QString& note : job.notes())
        line += QCoreApplication::translate("JobResultLine", "\n  note: ") +
                ControlCharacters::escaped(note);
    return line;
}

} // namespace JobResultLine
