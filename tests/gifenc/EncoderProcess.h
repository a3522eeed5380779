#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs the built ovalith-gifski and keeps what it said.
struct EncoderRun {
    bool started = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    QList<QByteArray> outputChunks; // standard output as it arrived

    static QString program();
    static EncoderRun run(const QStringList& arguments);
};

// Progress bars drawn on standard output ("\r" then "#" done and "." to do), as fractions.
QList<double> barFractions(const QByteArray& output);
