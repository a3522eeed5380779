// `ovalith history --json` and `ovalith history` with 100, 20,000 and 300,000 stored records:
// wall time and the peak memory of the process that prints them (output to /dev/null).
//
// Usage: bench_history_json_time [SIZES...]   (default 100 20000 300000)
#include "HistorySeed.h"
#include "cli/HistoryCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run {
    double ms = 0;
    // On Linux ru_maxrss counts kilobytes, so the table divides by 1024 to get megabytes.
    long peakKb = 0;
};

// This program as a child printing the history; time and its own peak resident size.
Run printChild(bool json) {
    // Started before the fork, so the time covers starting the program, reading the list, printing
    // it and exiting.
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        ::execl(self.constData(), self.constData(), json ? "print-json" : "print-text", nullptr);
        ::_exit(127);
    }
    int status = 0;
    // wait4 gives the usage of this one child. RUSAGE_CHILDREN would give the largest of all
    // children so far, so the text run could show the peak of the JSON run before it.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // A child that could not exec ends with 127 and stops the benchmark here, as does a command
    // that returns an error or is killed by a signal.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "history command failed\n");
        std::exit(1);
    }
    return {double(timer.nsecsElapsed()) / 1e6, usage.ru_maxrss};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Child mode, started by printChild. It is checked before the arguments are read as sizes.
    if (arguments.value(0).startsWith(u"print-"_s)) {
        QFile null(u"/dev/null"_s);
        if (!null.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&null);
        QTextStream err(stderr);
        const QByteArrayList commandArguments =
            arguments.value(0) == u"print-json"_s ? QByteArrayList{"--json"} : QByteArrayList{};
        return HistoryCommand::run(CliContext{commandArguments, out, err, false});
    }

    const QList<int> sizes = HistorySeed::sizesFrom(arguments);

    QTemporaryDir root;
    std::printf("%8s %9s | %10s %12s | %10s %12s\n", "records", "file MB", "--json ms",
                "peak RSS MB", "text ms", "peak RSS MB");
    for (const int size : sizes) {
        HistorySeed::seed(root.path() + u"/config-"_s + QString::number(size), size);
        const double fileMb = double(QFileInfo(HistorySeed::listPath()).size()) / 1e6;
        const Run json = printChild(true);
        const Run text = printChild(false);
        std::printf("%8d %9.1f | %10.1f %12.1f | %10.1f %12.1f\n", size, fileMb, json.ms,
                    double(json.peakKb) / 1024.0, text.ms, double(text.peakKb) / 1024.0);
        // Shows each row as soon as it is measured, even when standard output is a pipe or a file.
        std::fflush(stdout);
    }
    return 0;
}
