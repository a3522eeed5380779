// Main-thread cost of recording one finished job into history lists of 100, 2,000 and 20,000
// records, and what the background writer spends storing it.
//
// For each size a fresh preference store is seeded with that many records, then jobs are
// recorded through the results step's main-thread part (counters, switch, list): spaced like
// quickly finishing jobs (the writer is busy meanwhile), and in a burst. "write" is the time
// from one append until it is in the store, done on the writer thread. "adopt" is what the main
// thread spends taking over the stored list after another process appended to it.
#include "history/CompressionHistoryStore.h"
#include "history/ResultsStep.h"
#include "model/Preferences.h"
#include "platform/PreferenceStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

CompressionHistory sampleRecord(int n) {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces),
            u"/home/someone/Videos/Holiday 2024/clip %1 compressed.mp4"_s.arg(n),
            u"48.2 MB"_s,
            u"12.6 MB"_s,
            u"35.6 MB"_s,
            u"1 minute, 12 seconds"_s,
            0.7386};
}

ResultsStep::Outcome outcome(int n) {
    ResultsStep::Outcome o;
    o.kind = OutputKind::video;
    o.reduced = 35'600'000;
    o.record = sampleRecord(n);
    return o;
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
};

Stats stats(QList<double> values) {
    std::sort(values.begin(), values.end());
    Stats s;
    s.median = values.at(values.size() / 2);
    s.p95 = values.at(std::min<qsizetype>(values.size() - 1, values.size() * 95 / 100));
    s.max = values.last();
    return s;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    QCoreApplication app(argc, argv);
    CompressionHistoryStore& store = CompressionHistoryStore::shared();

    std::printf("%8s %10s %10s | %28s | %28s | %21s | %17s\n", "records", "file", "load",
                "spaced append (main) ms", "burst append (main) ms", "write (background) ms",
                "adopt (main) ms");
    std::printf("%8s %10s %10s | %8s %8s %10s | %8s %8s %10s | %10s %10s | %8s %8s\n", "", "MB",
                "ms", "median", "p95", "max", "median", "p95", "max", "median", "max", "median",
                "max");
    for (const int size : {100, 2000, 20000}) {
        const QString config = root.path() + u"/config-"_s + QString::number(size);
        setenv("XDG_CONFIG_HOME", QFile::encodeName(config).constData(), 1);
        {
            QList<CompressionHistory> seed;
            for (int i = 0; i < size; ++i)
                seed.append(sampleRecord(i));
            PreferenceStore::update([&] {
                prefs::compressionHistories.write(CompressionHistory::encodeList(seed));
                prefs::videoCompressed.write(size);
            });
        }
        QElapsedTimer load;
        load.start();
        store.reload();
        store.flush();
        const double loadMs = msSince(load);
        if (store.records().size() != size) {
            std::fprintf(stderr, "seeding failed\n");
            return 1;
        }

        constexpr int appends = 60;
        QList<double> spaced, burst, write;
        for (int i = 0; i < appends; ++i) {
            QElapsedTimer t;
            t.start();
            ResultsStep::apply(outcome(i));
            spaced.append(msSince(t));
            // Jobs finishing every 10 ms: the writer is often still storing the last one.
            QThread::msleep(10);
            QCoreApplication::processEvents();
        }
        store.flush();
        for (int i = 0; i < appends; ++i) {
            QElapsedTimer t;
            t.start();
            ResultsStep::apply(outcome(i));
            burst.append(msSince(t));
        }
        store.flush();
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            ResultsStep::apply(outcome(i));
            store.flush();
            write.append(msSince(t));
        }
        // Another process appends meanwhile: the next write finds the store changed and the
        // main thread takes over the stored list (the view is replaced, not copied).
        QList<double> adopt;
        for (int i = 0; i < 5; ++i) {
            {
                CompressionHistoryStore other;
                HistoryChange theirs;
                theirs.appended = {sampleRecord(i)};
                other.apply(theirs);
            } // stored when it goes
            ResultsStep::apply(outcome(i));
            QThread::msleep(size >= 20000 ? 1500 : 300); // the writer reads, merges, writes
            QElapsedTimer t;
            t.start();
            QCoreApplication::processEvents();
            adopt.append(msSince(t));
            store.flush();
        }
        const qsizetype expected = size + 2 * appends + 15 + 2 * 5;
        if (store.records().size() != expected ||
            CompressionHistory::decodeList(prefs::compressionHistories.read()).size() != expected) {
            std::fprintf(stderr, "records were lost\n");
            return 1;
        }
        const QString listFile =
            QFileInfo(PreferenceStore::filePath()).absolutePath() + u"/compressionHistories.json"_s;
        const double fileMb = double(QFileInfo(listFile).size()) / 1e6;
        const Stats s = stats(spaced), b = stats(burst), w = stats(write), a = stats(adopt);
        std::printf("%8d %10.2f %10.1f | %8.3f %8.3f %10.3f | %8.3f %8.3f %10.3f | %10.1f %10.1f | "
                    "%8.2f %8.2f\n",
                    size, fileMb, loadMs, s.median, s.p95, s.max, b.median, b.p95, b.max, w.median,
                    w.max, a.median, a.max);
    }
    return 0;
}
