// What recording one finished job into the history costs when the list already holds 100,
// 20,000 or 300,000 records.
//
// "process": a separate process records one job and ends, as `ovalith compress` of one small
// file does (wall time of that process, less the same process recording nothing).
// "apply": main-thread time of one append in a running application whose history is loaded.
// "stored": from that append until it is in the store (written by the background writer).
//
// Usage: bench_history_append_cost [SIZES...]   (default 100 20000 300000)
#include "HistorySeed.h"
#include "history/CompressionHistoryStore.h"
#include "history/ResultsStep.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

ResultsStep::Outcome outcome(int n) {
    ResultsStep::Outcome o;
    o.kind = OutputKind::video;
    o.reduced = 35'600'000;
    o.record = HistorySeed::sampleRecord(n);
    return o;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Wall time of this program run as a child in `mode` ("record" or "idle").
double childMs(const QString& mode) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0) {
        std::fprintf(stderr, "child failed: %s\n", child.readAllStandardError().constData());
        std::exit(1);
    }
    return msSince(timer);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == u"record") {
        ResultsStep::apply(outcome(0)); // stored when the application ends, as in the runner
        return 0;
    }
    if (arguments.value(0) == u"idle")
        return 0;

    const QList<int> sizes = HistorySeed::sizesFrom(arguments);

    QTemporaryDir root;
    std::printf("%8s %9s | %12s | %10s %10s | %12s\n", "records", "file MB", "process ms",
                "apply ms", "(max)", "stored ms");
    for (const int size : sizes) {
        const QString config = root.path() + u"/config-"_s + QString::number(size);
        HistorySeed::seed(config, size);
        const double fileMb = double(QFileInfo(HistorySeed::listPath()).size()) / 1e6;

        QList<double> process;
        for (int i = 0; i < 3; ++i)
            process.append(childMs(u"record"_s) - childMs(u"idle"_s));

        QList<double> apply, stored;
        {
            CompressionHistoryStore store;
            store.flush(); // loaded, as the history window shows it
            for (int i = 0; i < 10; ++i) {
                QElapsedTimer t;
                t.start();
                HistoryChange change;
                change.increments.videoCompressed = 1;
                change.appended = {HistorySeed::sampleRecord(i)};
                store.apply(change);
                apply.append(msSince(t));
                store.flush();
                stored.append(msSince(t));
            }
            if (store.records().size() != size + 3 + 10) {
                std::fprintf(stderr, "records were lost: %lld\n",
                             (long long)store.records().size());
                return 1;
            }
        }
        std::printf("%8d %9.1f | %12.1f | %10.3f %10.3f | %12.1f\n", size, fileMb, median(process),
                    median(apply), *std::max_element(apply.begin(), apply.end()), median(stored));
        std::fflush(stdout);
    }
    return 0;
}
