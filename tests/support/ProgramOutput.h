#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a helper program (xdotool, say) prints on standard output, trimmed.
inline QString programOutput(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment, int timeoutMs = 30000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(timeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
