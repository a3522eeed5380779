/*
 * Runs the built encoder to its end and gathers its output, and turns the progress bars in that
 * output into numbers that tests can compare.
 */
#include "EncoderProcess.h"

#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

QString EncoderRun::program() {
    return TestEnvironment::buildDir() + u"/ovalith-gifski"_s;
}

EncoderRun EncoderRun::run(const QStringList& arguments) {
    EncoderRun result;
    QProcess process;
    // Called from within waitForFinished(), without an event loop, so the chunks are kept in the
    // order and the pieces in which they were read.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        result.outputChunks.append(chunk);
        result.standardOutput += chunk;
    });
    process.start(program(), arguments);
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    process.waitForFinished(240000);
    const QByteArray rest = process.readAllStandardOutput();
    if (!rest.isEmpty()) {
        result.outputChunks.append(rest);
        result.standardOutput += rest;
    }
    result.standardError = process.readAllStandardError();
    // -1 marks a crash, which has no exit code of its own.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QList<double> barFractions(const QByteArray& output) {
    QList<double> fractions;
    for (const QByteArray& bar : output.split('\r')) {
        const auto done = bar.count('#');
        const auto toDo = bar.count('.');
        // Pieces without a bar, such as the empty one before the first "\r", are skipped, which
        // also avoids 0 / 0. "\r##.." gives 0.5.
        if (done + toDo > 0)
            fractions.append(double(done) / double(done + toDo));
    }
    return fractions;
}
