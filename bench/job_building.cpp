// Builds jobs for every file of a folder and adds them to the runner, for growing folder sizes,
// to show that both steps cost the same per file however many there are.
//   build/bench/bench_job_building [largest count, default 10000]
#include "cli/InputList.h"
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));

    std::printf("%8s %14s %14s %12s %12s\n", "files", "makeJobs ms", "addJobs ms", "us/job make",
                "us/job add");
    for (int count = largest / 8; count <= largest; count *= 2) {
        QTemporaryDir folder;
        for (int i = 0; i < count; ++i) {
            QFile file(folder.filePath(u"clip%1.mp4"_s.arg(i, 6, 10, QChar(u'0'))));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
        const InputList inputs = InputList::fromArguments({QFile::encodeName(folder.path())});
        JobQueue manager;
        QElapsedTimer timer;
        timer.start();
        const QList<JobPtr> jobs = JobFactory::makeJobs(inputs.urls, OptionSet{});
        const double makeMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        manager.addJobs(jobs);
        const double addMs = timer.nsecsElapsed() / 1e6;
        std::printf("%8d %14.1f %14.1f %12.1f %12.2f\n", count, makeMs, addMs,
                    makeMs * 1000 / count, addMs * 1000 / count);
        if (count == largest)
            break;
        if (count * 2 > largest)
            count = largest / 2;
    }
    return 0;
}
