#include "process/ToolFailureText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ToolFailureText {

namespace {

// The system's words for the usual causes, and the encoders' words for a picture size they
// cannot take.
const QStringList causes{
    u"No space left on device"_s,
    u"Disk quota exceeded"_s,
    u"File too large"_s,
    u"Permission denied"_s,
    u"Read-only file system"_s,
    u"Operation not permitted"_s,
    u"File name too long"_s,
    u"No such file or directory"_s,
    u"Is a directory"_s,
    u"not divisible by 2"_s,
    u"Cannot allocate memory"_s,
    u"Input/output error"_s,
    u"Invalid data found when processing input"_s,
};

// Lines that only say that something failed, or report progress.
bool isSummary(const QString& line) {
    static const QStringList starts{
        u"Conversion failed"_s,
        u"Error initializing output stream"_s,
        u"Error while opening encoder"_s,
        u"Exiting normally"_s,
        u"frame="_s,
        u"size="_s,
        u"video:"_s,
        u"Error closing file"_s,
        u"Error while filtering"_s,
        u"Error marking filters as finished"_s,
        u"Finishing stream"_s,
        u"Could not write header for output file"_s,
    };
    for (const QString& start : starts) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

QString withoutComponent(const QString& line) {
    static const QRegularExpression component(u"^\\[[^\\]]* @ 0x[0-9a-fA-F]+\\]\\s*"_s);
    return QString(line).remove(component).trimmed();
}

// A path as the user knows it, without the "file:" form the tools are given.
QString plainPaths(QString line) {
    if (line.startsWith(u"file:"_s))
        line.remove(0, 5);
    return line.replace(u" file:/"_s, u" /"_s).replace(u"'file:/"_s, u"'/"_s);
}

// "File too large" is how the system words a file size limit, which it does not mention.
QString namedCause(QString text) {
    return text.replace(
        u"File too large"_s,
        QCoreApplication::translate("ToolFailureText", "The file size limit was reached"));
}

QString causeIn(const QStringList& lines) {
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        for (const QString& cause : causes) {
            if (!it->contains(cause))
                continue;
            const QString line = withoutComponent(*it);
            // "Could not write header ... (incorrect codec parameters ?): No space left on
            // device" blames the wrong thing; the cause alone says it.
            return isSummary(line) ? cause : plainPaths(line);
        }
    }
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = withoutComponent(*it);
        if (!line.isEmpty() && !isSummary(line))
            return plainPaths(line);
    }
    return lines.isEmpty() ? QString() : plainPaths(withoutComponent(lines.last()));
}

} // namespace

QString reason(const QStringList& lines) {
    return namedCause(causeIn(lines));
}

QString describe(const ProcessOutcome& outcome, const BuiltCommand& command) {
    if (outcome.launchError || outcome.terminated || outcome.crashed ||
        command.exitMessages.contains(outcome.exitCode))
        return outcome.failureMessage(command);
    QString message =
        QCoreApplication::translate("ToolFailureText", "%1 failed with exit status %2")
            .arg(QFileInfo(command.program).fileName())
            .arg(outcome.exitCode);
    const QString why =
        reason(outcome.recentErrorLines.isEmpty() ? QStringList{outcome.lastErrorLine}
                                                  : outcome.recentErrorLines);
    if (!why.isEmpty())
        message += u": "_s + why;
    return message;
}

} // namespace ToolFailureText
