// 50 JPEGs of 12 megapixels in a grid that shows them all at once: the time from setting the
// inputs until every thumbnail is ready and drawn, and the process's peak resident memory.
// Goal: at most 2 s on 2 cores. Usage: bench_app_thumbnails_time [rounds]
#include "ThumbnailGrid.h"

#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    ThumbnailGrid::prepare();
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    std::printf("making 50 JPEGs of 4000x3000 with ffmpeg...\n");
    if (!ThumbnailGrid::makePhotos(folder.path(), 50)) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    QStringList paths;
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("photo_*.jpg")}))
        paths.append(QDir(folder.path()).filePath(name));
    qint64 bytes = 0;
    for (const QString& path : paths)
        bytes += QFileInfo(path).size();
    std::printf("%lld files, %.1f MB in all\n", qlonglong(paths.size()), bytes / 1e6);

    std::vector<double> times;
    const qint64 baseline = ThumbnailGrid::statusKilobytes("VmRSS:");
    for (int round = 0; round < rounds; ++round) {
        // A fresh engine and provider each round: nothing cached.
        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("thumbnail"), new ThumbnailProvider);
        QQmlComponent component(&engine);
        component.setData(ThumbnailGrid::gridQml, QUrl(QStringLiteral("grid.qml")));
        std::unique_ptr<QObject> object(component.create());
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        // Ten columns of 150 x 112: all 50 cells on screen.
        window->setProperty("columns", 10);
        window->resize(1500, 600);
        window->show();
        // Names of their own each round (hard links): Qt keeps pictures by address across
        // engines, and a round must not find the last one's.
        QStringList roundPaths;
        for (const QString& path : paths) {
            const QString name = path + QStringLiteral(".round%1.jpg").arg(round);
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData());
            roundPaths.append(name);
        }
        QElapsedTimer clock;
        clock.start();
        window->setProperty("paths", roundPaths);
        for (bool allReady = false; !allReady;) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QVariant ready;
            QMetaObject::invokeMethod(window, "readyCount", Q_RETURN_ARG(QVariant, ready));
            allReady = ready.toInt() == roundPaths.size();
            if (clock.elapsed() > 60000) {
                QVariant counts;
                QMetaObject::invokeMethod(window, "statusCounts", Q_RETURN_ARG(QVariant, counts));
                std::fprintf(stderr,
                             "not every thumbnail became ready (null, ready, loading, error: %s)\n",
                             qPrintable(counts.toStringList().join(QStringLiteral(", "))));
                return 1;
            }
        }
        // Shown: a frame drawn with every picture in it.
        window->grabWindow();
        times.push_back(clock.nsecsElapsed() / 1e6);
        std::printf("round %d: every thumbnail shown after %.0f ms\n", round + 1, times.back());
    }
    std::sort(times.begin(), times.end());
    std::printf("median of %d: %.0f ms (goal <= 2000 ms on 2 cores)\n", rounds,
                times[times.size() / 2]);
    std::printf("resident memory before the first round: %.1f MB; peak: %.1f MB\n",
                baseline / 1024.0, ThumbnailGrid::statusKilobytes("VmHWM:") / 1024.0);
    return 0;
}
