// 1,000 files land in a watched folder at once (moved in one after another, as a file manager
// drops a selection): how long after the last file the batch reaches the runner, and the CPU
// time of the folder monitor's listing diffs; once in an empty folder and once in a folder
// already holding 10,000 files. The hand-over waits 500 ms after the last job by design.
//   build/bench/bench_watch_burst [files, default 1000] [already there, default 10000]
#include "automation/BackgroundRunner.h"
#include "automation/WatchSetting.h"
#include "automation/Watcher.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A runner that does no work and always reports itself idle, so no encoding time enters the
// figures. Jobs count the same whether they are appended or replace the list.
class CountingRunner : public BackgroundRunner {
public:
    bool isRunning() const override { return false; }
    void appendJobs(const QList<JobPtr>& jobs) override { handed += jobs.size(); }
    void replaceJobsAndRun(const QList<JobPtr>& jobs) override { handed += jobs.size(); }
    void terminate() override {}
    QList<JobPtr> jobs() const override { return {}; }
    qsizetype handed = 0;
};

// User plus system time of the whole process, all threads included, in milliseconds: 1 s and
// 250,000 µs give 1250. Only the difference between two calls is of use.
double processCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The number is padded to six digits, as in new000007.mp4, so sorting by name gives the order of
// creation.
void makeFiles(const QString& folder, const QString& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        QFile file(folder + u'/' + prefix + u"%1.mp4"_s.arg(i, 6, 10, QChar(u'0')));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
}

// Measures one burst and prints one row. The existing files must be in place before watching
// starts, so that only the new ones are the burst. Staging shares a root with the watched folder,
// which lets each file arrive by a rename rather than a copy.
void runOnce(int files, int existing) {
    QTemporaryDir root;
    const QString folder = root.filePath(u"watched"_s);
    const QString staging = root.filePath(u"staging"_s);
    QDir().mkpath(folder);
    QDir().mkpath(staging);
    makeFiles(folder, u"old"_s, existing);
    makeFiles(staging, u"new"_s, files);
    const QStringList names = QDir(staging).entryList(QDir::Files, QDir::Name);

    // Empties the stored list first, so the second run does not also watch the first run's folder.
    prefs::watchSettings.write(u"[]"_s);
    WatchSettings::addFolder(folder);
    CountingRunner runner;
    Watcher watcher;
    watcher.setRunner(&runner);
    watcher.startWatching(WatchSettings::read());

    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastFileNs = 0;
    qint64 handOverNs = 0;
    // The files may arrive in several hand-overs, so the clock is read and the loop left only once
    // the running total reaches the full number.
    QObject::connect(&watcher, &Watcher::handedOver, &loop, [&] {
        if (runner.handed >= files) {
            handOverNs = clock.nsecsElapsed();
            loop.quit();
        }
    });
    // Ends the wait after 60 s if some files never arrive; the handed column then shows how many
    // did.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    const double cpuBefore = processCpuMs();
    clock.start();
    for (const QString& name : names)
        QFile::rename(staging + u'/' + name, folder + u'/' + name);
    lastFileNs = clock.nsecsElapsed();
    loop.exec();
    const double cpuAll = processCpuMs() - cpuBefore;
    const auto [changes, diffNs] = watcher.monitorChangesAndCpuNanoseconds();
    watcher.stopWatching();

    // Both readings come from one clock: files landed at 40 ms and handed over at 840 ms give 800
    // ms.
    const double afterLastMs = (handOverNs - lastFileNs) / 1e6;
    std::printf("%8d %9d %10lld %10.1f %13.1f %9llu %12.2f %12.1f\n", files, existing,
                static_cast<long long>(runner.handed), lastFileNs / 1e6, afterLastMs,
                static_cast<unsigned long long>(changes), diffNs / 1e6, cpuAll);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int existing = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir home;
    // Has to come before runOnce, which writes preferences: with both variables pointing at a
    // temporary folder, the user's own watch list is left alone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("HOME", QFile::encodeName(home.path()));

    std::printf("%8s %9s %10s %10s %13s %9s %12s %12s\n", "files", "existing", "handed",
                "landing ms", "last->hand ms", "diffs", "diff CPU ms", "all CPU ms");
    // The same burst without and with existing files, so the difference between the rows is the
    // cost of a full folder.
    runOnce(files, 0);
    runOnce(files, existing);
    std::printf("last->hand includes the %d ms a new file must be quiet and the %d ms wait "
                "before a hand-over.\n",
                FolderMonitor::defaultQuietMilliseconds, Watcher::debounceMilliseconds);
    return 0;
}
